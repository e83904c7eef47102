// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's button of the online calendars.
#include "app/Quimbels.h"
#include "data/QuimbelDataModule.h"
#include "onlinecalendars/OnlineCalendarsDlg.h"
#include "platform/ui/Dialogs.h"

#include <memory>

void TFormMainQuimbel::SpeedButtonOnlineCalendarsClick() {
    const auto window = std::make_unique<TFormOnlineCalendars>(this, DataModuleQuimbel, RentedGoodName);
    ShowModal(window.get());
}
