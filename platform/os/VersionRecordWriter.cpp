// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/VersionRecordWriter.h"

#include "platform/Error.h"

#include <QtEndian>

namespace {

// The node's type word: 0 for a binary value, 1 for text.
constexpr quint16 BinaryNode = 0;
constexpr quint16 TextNode = 1;

// Written little-endian whatever the host's byte order.
void AppendWord(QByteArray& bytes, quint16 word) {
    char little[2];
    qToLittleEndian<quint16>(word, little);
    bytes.append(little, 2);
}

// One UTF-16 code unit per QChar, so a surrogate pair takes two words, followed by a zero word:
// "Ab" gives 41 00 62 00 00 00.
void AppendZeroEndedText(QByteArray& bytes, const QString& text) {
    for (const QChar character : text)
        AppendWord(bytes, character.unicode());
    AppendWord(bytes, 0);
}

// This lines up with the record because each node is built from offset 0 and is itself placed on a
// 4-byte boundary.
void PadToWord32(QByteArray& bytes) {
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
}

// Every length field is a 16-bit word, so any size over 0xFFFF makes the whole build throw instead
// of wrapping around.
quint16 Length(qsizetype size) {
    if (size > 0xFFFF)
        throw EPlatformError(QStringLiteral("L'enregistrement de version dépasse 65535 octets."));
    return static_cast<quint16>(size);
}

// Every node starts on a 32-bit boundary of the record, so padding inside the node lines its
// parts up with the record too.
QByteArray Node(const QString& key, quint16 type, const QByteArray& value, quint16 valueLength,
                const QList<QByteArray>& children) {
    // The header is a total length (a placeholder patched at the end), the value length, the type
    // and the key. For StringNode("A", "B"): 6 header bytes plus 4 key bytes make 10, padding
    // brings it to 12 and the value to 16, so the length is 16 and the value length 2. The total
    // counts the children but no padding after the last one.
    QByteArray node;
    AppendWord(node, 0);
    AppendWord(node, valueLength);
    AppendWord(node, type);
    AppendZeroEndedText(node, key);
    PadToWord32(node);
    node.append(value);
    for (const QByteArray& child : children) {
        PadToWord32(node);
        node.append(child);
    }
    qToLittleEndian<quint16>(Length(node.size()), node.data());
    return node;
}

QByteArray StringNode(const QString& name, const QString& text) {
    QByteArray value;
    AppendZeroEndedText(value, text);
    // A text's value length counts its characters with the terminating zero.
    return Node(name, TextNode, value, Length(text.size() + 1), {});
}

} // namespace

QByteArray BuildVersionRecord(const TVersionRecordContent& content) {
    QList<QByteArray> strings;
    for (const auto& [name, text] : content.Strings)
        strings << StringNode(name, text);
    // Four uppercase hex digits each, language first: 0x0409 and 0x04B0 give "040904B0".
    const QString tableKey = QString::asprintf("%04X%04X", content.LanguageId, content.CodePage);
    // The two containers carry no value, so their value length is 0.
    const QByteArray stringFileInfo =
        Node(QStringLiteral("StringFileInfo"), TextNode, {}, 0, {Node(tableKey, TextNode, {}, 0, strings)});

    // The same language and code page pair as the table key, in the same order, as a 4-byte binary
    // value.
    QByteArray translation;
    AppendWord(translation, content.LanguageId);
    AppendWord(translation, content.CodePage);
    const QByteArray varFileInfo =
        Node(QStringLiteral("VarFileInfo"), TextNode, {}, 0,
             {Node(QStringLiteral("Translation"), BinaryNode, translation, 4, {})});

    // The fixed record's value length counts bytes, unlike the character count of text nodes.
    return Node(QStringLiteral("VS_VERSION_INFO"), BinaryNode, content.FixedInfo.ToBytes(),
                static_cast<quint16>(TFixedFileInfo::RecordSize), {stringFileInfo, varFileInfo});
}
