#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// A colour in the notation the building settings store it in:
// - a colour name, compared without regard to case: "clLime", "clRed", "clMoneyGreen", ...,
//   and the system colours ("clWindow", "clBtnFace", "clActiveBorder", ...), which follow the
//   application palette where it has a matching role and a fixed Windows grey otherwise;
// - "$" (or "0x") and up to eight hexadecimal digits read as 00BBGGRR: "$000000FF" is red;
// - the same number in decimal, negative numbers being system colours.
// Anything else, and "clNone"/"clDefault", gives an invalid colour: paint normally.
QColor colourFromText(const QString &text);

// The text a chosen colour is stored as: the name of a standard colour with exactly this value
// ("clLime", "clRed", "clMoneyGreen", ...), otherwise "$" and eight hexadecimal digits 00BBGGRR.
// Reads back through colourFromText() as the same colour.
QString colourToText(const QColor &colour);

// The standard colour names, in the notation's order (black, maroon, ... white, then the four extra).
QStringList standardColourNames();
// The name a user reads for a stored colour: Turkish for the standard colours ("Siyah" for
// clBlack); any other colour text as it is.
QString colourDisplayName(const QString &text);

// The grey of passive rows: the system colour of active window borders.
QColor passiveRowColour();
