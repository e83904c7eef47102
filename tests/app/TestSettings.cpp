// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Same subkey the main window uses for the rented-good name.
const QString RentedGoodSubkey = QStringLiteral("Quimbels\\NomDuBienLoue");

// The store lives in a file under XDG_CONFIG_HOME, so the tests' environment decides where it is
// written.
QString SettingsFilePath() {
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Quimbels/settings.reg"));
}

// A file that cannot be opened reads as an empty array, so a missing store compares equal to no
// bytes.
QByteArray SettingsFileBytes() {
    QFile file(SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A single write creates every parent key under \Software. Key and value names are matched without
// regard to case. The file gets one section per key, with a blank line after each section that has
// no values.
TEST(SettingsTest, SettingsLiveUnderSoftwareInTheUsersConfigFolder) {
    EXPECT_FALSE(SettingsKeyExists(RentedGoodSubkey));
    WriteSettingString(RentedGoodSubkey, QStringLiteral("Nom"), QStringLiteral("CHAMBRE"));

    EXPECT_TRUE(SettingsKeyExists(QStringLiteral("Quimbels")));
    EXPECT_EQ(ReadSettingString(QStringLiteral("quimbels\\nomdubienloue"), QStringLiteral("nom")),
              QStringLiteral("CHAMBRE"));
    EXPECT_EQ(SettingsFileBytes(), QByteArray("[\\Software]\n"
                                              "\n"
                                              "[\\Software\\Quimbels]\n"
                                              "\n"
                                              "[\\Software\\Quimbels\\NomDuBienLoue]\n"
                                              "\"Nom\"=\"CHAMBRE\"\n"));
}

// Reading a value from an absent key returns the empty string and leaves the key created.
TEST(SettingsTest, AKeyCreatedOrReadExistsWithoutAValue) {
    CreateSettingsKey(QStringLiteral("Quimbels\\Vide"));
    EXPECT_TRUE(SettingsKeyExists(QStringLiteral("Quimbels\\Vide")));

    EXPECT_FALSE(SettingsKeyExists(RentedGoodSubkey));
    EXPECT_EQ(ReadSettingString(RentedGoodSubkey, QStringLiteral("Nom")), QString());
    EXPECT_TRUE(SettingsKeyExists(RentedGoodSubkey));
}

// Store errors are thrown as EPlatformError. A value of the wrong type fails the read. A file that
// cannot be parsed fails every call, and the file is left byte for byte as it was.
TEST(SettingsTest, TheStoresErrorsReachTheCaller) {
    QDir().mkpath(QFileInfo(SettingsFilePath()).absolutePath());
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[\\Software\\Quimbels\\NomDuBienLoue]\n\"Nom\"=dword:00000001\n");
    file.close();

    EXPECT_THROW(ReadSettingString(RentedGoodSubkey, QStringLiteral("Nom")), EPlatformError);

    // Reopening with WriteOnly truncates, so the file holds only the line written next.
    file.open(QIODevice::WriteOnly);
    file.write("garbage\n");
    file.close();
    EXPECT_THROW(SettingsKeyExists(RentedGoodSubkey), EPlatformError);
    EXPECT_THROW(CreateSettingsKey(RentedGoodSubkey), EPlatformError);
    EXPECT_THROW(WriteSettingString(RentedGoodSubkey, QStringLiteral("Nom"), QStringLiteral("X")),
                 EPlatformError);
    EXPECT_THROW(ReadSettingString(RentedGoodSubkey, QStringLiteral("Nom")), EPlatformError);
    EXPECT_EQ(SettingsFileBytes(), QByteArray("garbage\n"));
}

} // namespace
