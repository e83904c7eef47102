// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SqlTemplate.h"

QString FillPlaceholders(const QString& templateText, const QList<TPlaceholderValue>& values) {
    QString result;
    result.reserve(templateText.size());
    const QStringView text(templateText);
    qsizetype position = 0;
    // Each pass either copies one character or consumes one whole placeholder, so the loop makes
    // at most as many passes as the template has characters.
    while (position < text.size()) {
        const TPlaceholderValue* found = nullptr;
        // Empty placeholders are skipped, since they would match everywhere without advancing.
        // Among those written here the longest wins, and of equal lengths the first listed is
        // kept: with "#d#" and "#d#x", the text "#d#x1" takes the value of "#d#x".
        for (const TPlaceholderValue& value : values)
            if (!value.first.isEmpty() && text.mid(position).startsWith(value.first) &&
                (found == nullptr || value.first.size() > found->first.size()))
                found = &value;
        if (found == nullptr) {
            result += text[position++];
            continue;
        }
        result += found->second;
        position += found->first.size();
    }
    return result;
}
