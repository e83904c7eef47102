// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

// openUrl's boolean result is discarded, so a link that no program opens fails silently.
void ShellOpen(const QUrl& url) {
    QDesktopServices::openUrl(url);
}
