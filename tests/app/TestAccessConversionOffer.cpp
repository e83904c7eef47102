// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetFileWriter.h"
#include "QuimbelsJetContent.h"
#include "SqlFixture.h"

#include "app/AccessConversionOffer.h"
#include "app/Startup.h"
#include "data/QuimbelDataModule.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// An unreadable or missing file gives an empty array, which never equals a non-empty original.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The application title is set because the error message's title is checked. Every message is
// recorded in Answers.
class AccessConversionOffer : public testing::Test {
protected:
    void SetUp() override {
        SetApplicationTitle(QStringLiteral("Vorandel"));
        Answers.OnMessage = [this](const TShownMessage& message) {
            // Only a message offering exactly Yes and No gets the chosen Answer; the information
            // and error messages are acknowledged with Ok.
            return message.Buttons == (mbYes | mbNo) ? Answer : mrOk;
        };
    }
    TDialogAnswers Answers;
    int Answer = mrYes;
};

} // namespace

// The third count gives the 12 stays that both the conversion report and the converted table must
// show.
TEST_F(AccessConversionOffer, OuiConvertsKeepsTheOriginalAndTheProgramOpensOnEveryBooking) {
    const QList<TJetTableContent> content = QuimbelsJetContent({6, 3, 12, 9});
    WriteJetFile(QStringLiteral("Quimbels.mdb"), content);
    const QByteArray original = FileBytes(QStringLiteral("Quimbels.mdb"));
    ASSERT_TRUE(OfferAccessConversion());
    ASSERT_EQ(Answers.Messages().size(), 2);
    EXPECT_EQ(Answers.Messages()[0].Type, TMsgDlgType::Confirmation);
    EXPECT_TRUE(Answers.Messages()[0].Text.startsWith(
        QStringLiteral("« Quimbels.mdb » est une base Microsoft Access")));
    EXPECT_EQ(Answers.Messages()[1].Type, TMsgDlgType::Information);
    EXPECT_TRUE(Answers.Messages()[1].Text.contains(QStringLiteral("TPeriod : 12 lignes lues, 12 écrites.")));
    EXPECT_TRUE(
        Answers.Messages()[1].Text.endsWith(QStringLiteral("conservé sous le nom « Quimbels-access.mdb ».")));
    // The original bytes survive unchanged under the "-access" name.
    EXPECT_EQ(FileBytes(QStringLiteral("Quimbels-access.mdb")), original);

    TQuimbelsObjects objects;
    // Start-up then opens the converted database without adding a third message.
    ASSERT_TRUE(CreateQuimbelsObjects(objects));
    EXPECT_EQ(Answers.Messages().size(), 2);
    TADOTable& periods = objects.DataModule->ADOTablePeriod;
    ASSERT_EQ(periods.RecordCount(), 12);
    for (periods.First(); !periods.Eof(); periods.Next()) {
        // A stay's IDPERIODE is used as its position in the source rows, so this lookup relies on
        // the generated stays being numbered from 0 in order.
        const TJetRow& row = content[2].Rows[periods.FieldByName(QStringLiteral("IDPERIODE"))->AsInteger()];
        // The Jet day count becomes a calendar date plus a second of day; the time check compares
        // milliseconds, hence the factor 1000.
        const auto start = JetDaysToCalendar(std::get<TJetDateTime>(row[3]).Days);
        EXPECT_EQ(periods.FieldByName(QStringLiteral("DATEDEBUT"))->AsDateTime().date(), start->Date);
        EXPECT_EQ(
            periods.FieldByName(QStringLiteral("DATEDEBUT"))->AsDateTime().time().msecsSinceStartOfDay(),
            start->SecondOfDay * 1000);
        const qint64 price = std::get<TJetCurrency>(row[6]).TenThousandths;
        // The generated business puts one price at the currency's limit, beyond a double's cents.
        if (price < 10000000000) {
            EXPECT_EQ(qRound64(periods.FieldByName(QStringLiteral("TARIF"))->AsFloat() * 100),
                      (price + 50) / 100);
        }
        EXPECT_EQ(periods.FieldByName(QStringLiteral("ACCOMPTE"))->IsNull(), IsNull(row[5]));
    }
}

// Refusing still returns true so start-up goes on; CreateQuimbelsObjects then fails and reports
// the Access file as the second and last message.
TEST_F(AccessConversionOffer, NonChangesNothingAndTheStartUpReportsTheAccessFileOnce) {
    WriteJetFile(QStringLiteral("Quimbels.mdb"), QuimbelsJetContent({2, 1, 2, 9}));
    const QByteArray original = FileBytes(QStringLiteral("Quimbels.mdb"));
    Answer = mrNo;
    EXPECT_TRUE(OfferAccessConversion());
    TQuimbelsObjects objects;
    EXPECT_FALSE(CreateQuimbelsObjects(objects));
    ASSERT_EQ(Answers.Messages().size(), 2);
    EXPECT_TRUE(Answers.Messages()[1].Text.contains(QStringLiteral("est une base Microsoft Access")));
    EXPECT_EQ(FileBytes(QStringLiteral("Quimbels.mdb")), original);
    EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("Quimbels.mdb")});
}

// A Jet file holding only a "Factures" table cannot be converted: false is returned, the error
// lists the tables found, and neither a copy nor any change is left.
TEST_F(AccessConversionOffer, AFailedConversionIsShownOnceAndEndsTheStartUp) {
    WriteJetFile(
        QStringLiteral("Quimbels.mdb"),
        {{QStringLiteral("Factures"), {{QStringLiteral("NUMERO"), JetType::LongInteger, 4}}, {{qint64(1)}}}});
    const QByteArray original = FileBytes(QStringLiteral("Quimbels.mdb"));
    EXPECT_FALSE(OfferAccessConversion());
    ASSERT_EQ(Answers.Messages().size(), 2);
    EXPECT_EQ(Answers.Messages()[1].Type, TMsgDlgType::Error);
    EXPECT_EQ(Answers.Messages()[1].Title, QStringLiteral("Vorandel"));
    EXPECT_TRUE(Answers.Messages()[1].Text.contains(QStringLiteral("Tables trouvées : Factures.")));
    EXPECT_EQ(FileBytes(QStringLiteral("Quimbels.mdb")), original);
    EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("Quimbels.mdb")});
}

// With no database, and then with the program's own database, nothing is asked and true is
// returned.
TEST_F(AccessConversionOffer, OurOwnDatabaseOrNoneIsNotOffered) {
    EXPECT_TRUE(OfferAccessConversion());
    CreateQuimbelsDatabase();
    EXPECT_TRUE(OfferAccessConversion());
    EXPECT_TRUE(Answers.Messages().isEmpty());
}
