// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

class QFileDevice;

// A PDF file written front to back: numbered objects, then the cross-reference table that gives
// the byte offset of each, so that a reader reaches any page without reading the others.
class TQRPdfFile {
public:
    // Streams are compressed at the zlib level given, 1 to 9, or written as they are with 0.
    // Writes the header; every write throws EPlatformError when the file refuses the bytes.
    TQRPdfFile(QFileDevice& file, int compressionLevel);

    // A number for an object written later, so that other objects can refer to it first.
    int NewObject();
    // Writes an object given by the text of its value: a dictionary, an array.
    void WriteObject(int number, const QByteArray& value);
    // Writes a stream object of these bytes, compressed as the file was told.
    void WriteStream(int number, QByteArrayView data);
    // Writes the cross-reference table and the trailer that names the catalog and the document
    // information, and hands every byte to the file.
    void Finish(int catalog, int information);

    // The text of a reference to an object.
    static QByteArray Reference(int number);

private:
    void BeginObject(int number);
    void Write(QByteArrayView bytes);
    void Flush();

    QFileDevice& FFile;
    int FCompressionLevel;
    QByteArray FBuffer;
    qint64 FOffset = 0;
    // By object number less one; -1 until the object is written.
    std::vector<qint64> FOffsets;
};
