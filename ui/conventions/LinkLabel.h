#pragma once

#include <QLabel>

// A label that reads as a link: its colour and the pointing hand. It is not underlined: at
// the interface's size an underline runs through the cedillas of Ş and Ç.
inline void styleAsLink(QLabel *label, const QString &colour)
{
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour));
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    label->setCursor(Qt::PointingHandCursor);
}
