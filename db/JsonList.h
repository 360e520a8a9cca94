#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

// A batch of rows travels to the server as one bound JSON list, read back there by JSON_TABLE.
// Built through QJsonArray so that a text in a row can never break the list's shape.
inline QString jsonList(const QJsonArray &rows)
{
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}
