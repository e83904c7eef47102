// SPDX-License-Identifier: GPL-3.0-or-later
#include "statements/ReportBilanDlg.h"

#include "data/QuimbelDataModule.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRLabel.h"
#include "platform/report/QRPrintable.h"
#include "platform/report/QuickRep.h"
#include "reports/ReportElements.h"

using namespace ReportElements;

// The destructor clears it only while it still points at the instance being destroyed.
TFormReportBilan* FormReportBilan = nullptr;

namespace {

// The one top shared by every detail item, within the 11.38-high band.
constexpr double ItemTop = 4.23;

} // namespace

// Builds a page header of 13.23 with no elements here, and a detail band with a single row of
// eleven 8-point items.
TFormReportBilan::TFormReportBilan(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("FormReportBilan"));
    setWindowTitle(QStringLiteral("FormReportBilan"));

    QuickRepBilan = new TQuickRep(this, QStringLiteral("QuickRepBilan"));
    QuickRepBilan->ReportTitle = QStringLiteral("Bilan");
    // With no rows, HeaderOnly is chosen here, where the list reports use EmptyDetail.
    QuickRepBilan->WhenEmpty = TQREmptyDataSet::HeaderOnly;
    PageHeaderBand1 =
        new TQRBand(QuickRepBilan, QStringLiteral("PageHeaderBand1"), TQRBandType::PageHeader, 13.23);
    DetailBand1 = new TQRBand(QuickRepBilan, QStringLiteral("DetailBand1"), TQRBandType::Detail, 11.38);

    const QFont font = Arial(8);
    // Both helpers capture the font and the band by reference; they are used only inside this
    // constructor, while the font lives.
    const auto field = [&](const char* name, const char* dataField, double left) {
        return AutoSizeField(DetailBand1, QString::fromLatin1(name), QString::fromLatin1(dataField), left,
                             ItemTop, font);
    };
    const auto label = [&](const char* name, const QString& caption, double left) {
        return AutoSizeLabel(DetailBand1, QString::fromLatin1(name), caption, left, ItemTop, font);
    };
    // Items run left to right, each label just before its value: the name at 0, the room at 19.05
    // to 33.87, the dates from 48.68 and the amounts from 107.95.
    QRDBTextNom = field("QRDBTextNom", "NOM", 0.0);
    QRLabelChambre = label("QRLabelChambre", QStringLiteral("Chambre n°"), 19.05);
    QRDBTextChambre = field("QRDBTextChambre", "CHAMBRE", 33.87);
    QRLabelDu = label("QRLabelDu", QStringLiteral("Du :"), 48.68);
    QRDBText1 = field("QRDBText1", "DATEDEBUT", 55.03);
    QRLabelAu = label("QRLabelAu", QStringLiteral("Au :"), 80.43);
    QRDBText2 = field("QRDBText2", "DATEFIN", 86.78);
    QRLabelAccompte = label("QRLabelAccompte", QStringLiteral("Accompte (€):"), 107.95);
    QRDBText3 = field("QRDBText3", "ACCOMPTE", 127.00);
    QRLabelTarif = label("QRLabelTarif", QStringLiteral("Tarif (€):"), 158.75);
    QRDBText4 = field("QRDBText4", "TARIF", 171.45);
    // As wide as their texts, the items break a line only at the band's right edge.
    for (TQRPrintable* element : DetailBand1->Elements())
        element->WordWrap = true;
}

TFormReportBilan::~TFormReportBilan() {
    if (FormReportBilan == this)
        FormReportBilan = nullptr;
}

// Only the address is stored, so each rerun of the query feeds the next print without a new call
// here.
void TFormReportBilan::ConnectDataModule(TDataModuleQuimbel* dataModule) {
    QuickRepBilan->DataSet = &dataModule->ADOQueryBilan;
}
