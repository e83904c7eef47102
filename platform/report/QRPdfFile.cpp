// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRPdfFile.h"

#include "platform/Error.h"

#include <QFileDevice>
#include <cstdio>

namespace {

// Bytes gathered before they go to the file: a page is a few kilobytes.
constexpr qsizetype BufferSize = 1 << 18;

// The size prefix that qCompress puts before the zlib stream, which FlateDecode does not expect.
constexpr qsizetype CompressedSizePrefix = 4;

} // namespace

TQRPdfFile::TQRPdfFile(QFileDevice& file, int compressionLevel)
    : FFile(file), FCompressionLevel(compressionLevel) {
    FBuffer.reserve(BufferSize + BufferSize / 4);
    // The second line's bytes above 127 tell transfer programs that the file is binary.
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int TQRPdfFile::NewObject() {
    FOffsets.push_back(-1);
    return static_cast<int>(FOffsets.size());
}

QByteArray TQRPdfFile::Reference(int number) {
    return QByteArray::number(number) + " 0 R";
}

void TQRPdfFile::BeginObject(int number) {
    FOffsets[static_cast<size_t>(number - 1)] = FOffset;
    Write(QByteArray::number(number) + " 0 obj\n");
}

void TQRPdfFile::WriteObject(int number, const QByteArray& value) {
    BeginObject(number);
    Write(value);
    Write("\nendobj\n");
}

void TQRPdfFile::WriteStream(int number, QByteArrayView data) {
    BeginObject(number);
    if (FCompressionLevel > 0) {
        const QByteArray compressed =
            qCompress(reinterpret_cast<const uchar*>(data.data()), data.size(), FCompressionLevel);
        const QByteArrayView stream = QByteArrayView(compressed).sliced(CompressedSizePrefix);
        Write("<< /Length " + QByteArray::number(stream.size()) + " /Filter /FlateDecode >>\nstream\n");
        Write(stream);
    } else {
        Write("<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n");
        Write(data);
    }
    Write("\nendstream\nendobj\n");
}

void TQRPdfFile::Finish(int catalog, int information) {
    const qint64 tableOffset = FOffset;
    Write("xref\n0 " + QByteArray::number(static_cast<qsizetype>(FOffsets.size()) + 1) + "\n");
    // Each entry is exactly twenty bytes, its end of line included.
    Write("0000000000 65535 f\r\n");
    char entry[21];
    for (const qint64 offset : FOffsets) {
        std::snprintf(entry, sizeof(entry), "%010lld 00000 n\r\n", static_cast<long long>(offset));
        Write(QByteArrayView(entry, 20));
    }
    Write("trailer\n<< /Size " + QByteArray::number(static_cast<qsizetype>(FOffsets.size()) + 1) + " /Root " +
          Reference(catalog) + " /Info " + Reference(information) + " >>\nstartxref\n" +
          QByteArray::number(tableOffset) + "\n%%EOF\n");
    Flush();
}

void TQRPdfFile::Write(QByteArrayView bytes) {
    FBuffer.append(bytes);
    FOffset += bytes.size();
    if (FBuffer.size() >= BufferSize)
        Flush();
}

void TQRPdfFile::Flush() {
    if (FFile.write(FBuffer) != FBuffer.size())
        throw EPlatformError(QStringLiteral("Le fichier « %1 » n'a pas pu être écrit : %2")
                                 .arg(FFile.fileName(), FFile.errorString()));
    FBuffer.resize(0);
}
