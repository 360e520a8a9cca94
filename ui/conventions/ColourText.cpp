/*
 * Translates between colour texts in the stored notation and QColor. Every reading path ends in
 * fromNotationValue, which takes a 32-bit notation value: its top byte picks plain RGB or a system
 * colour, and for a system colour the low byte indexes systemColours. Names are looked up in
 * namedColours, while hex and decimal texts are parsed to the same value. colourToText goes the
 * other way over the standard entries only and leaves out the two aliases, so each grey is written
 * under one name.
 */
#include "ui/conventions/ColourText.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <array>
#include <iterator>
#include <cstdint>

namespace {

// One notation name and its value. In a plain colour red is the low byte, so 0x0000FF is clRed and
// 0xFF0000 is clBlue.
struct NamedColour {
    const char *name;
    std::uint32_t value; // in the notation's own form, 00BBGGRR or FF0000nn for system colours
};

// The notation's colour identifiers, standard and system.
constexpr NamedColour namedColours[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
};

// The first 16 are the standard colours; clLtGray and clDkGray repeat clSilver and clGray.
constexpr int StandardCount = 22;

// These two values give an invalid colour in fromNotationValue before its top byte is looked at.
constexpr std::uint32_t NoColour = 0x1FFFFFFF;
constexpr std::uint32_t DefaultColour = 0x20000000;

// How one system colour number is answered: from a palette role and group where one is set,
// otherwise from windowsDefault.
struct SystemColour {
    int role; // a QPalette::ColorRole, or -1 where the palette has none
    QPalette::ColorGroup group;
    QRgb windowsDefault; // the stock Windows value, used where the palette cannot answer
};

// Indexed by the system colour number (the low byte).
const std::array<SystemColour, 31> systemColours{{
    {-1, QPalette::Active, 0xC8C8C8},                              // scroll bar
    {-1, QPalette::Active, 0x000000},                              // desktop
    {-1, QPalette::Active, 0x99B4D1},                              // active caption
    {-1, QPalette::Active, 0xBFCDDB},                              // inactive caption
    {QPalette::Window, QPalette::Active, 0xF0F0F0},                // menu
    {QPalette::Base, QPalette::Active, 0xFFFFFF},                  // window
    {-1, QPalette::Active, 0x646464},                              // window frame
    {QPalette::WindowText, QPalette::Active, 0x000000},            // menu text
    {QPalette::Text, QPalette::Active, 0x000000},                  // window text
    {-1, QPalette::Active, 0x000000},                              // caption text
    {-1, QPalette::Active, 0xB4B4B4},                              // active border
    {-1, QPalette::Active, 0xF4F7FC},                              // inactive border
    {-1, QPalette::Active, 0xABABAB},                              // application work space
    {QPalette::Highlight, QPalette::Active, 0x3399FF},             // highlight
    {QPalette::HighlightedText, QPalette::Active, 0xFFFFFF},       // highlighted text
    {QPalette::Button, QPalette::Active, 0xF0F0F0},                // button face
    {QPalette::Dark, QPalette::Active, 0xA0A0A0},                  // button shadow
    {QPalette::Text, QPalette::Disabled, 0x6D6D6D},                // grey text
    {QPalette::ButtonText, QPalette::Active, 0x000000},            // button text
    {-1, QPalette::Active, 0x000000},                              // inactive caption text
    {QPalette::Light, QPalette::Active, 0xFFFFFF},                 // button highlight
    {QPalette::Shadow, QPalette::Active, 0x696969},                // 3D dark shadow
    {QPalette::Midlight, QPalette::Active, 0xE3E3E3},              // 3D light
    {QPalette::ToolTipText, QPalette::Active, 0x000000},           // info text
    {QPalette::ToolTipBase, QPalette::Active, 0xFFFFE1},           // info background
    {-1, QPalette::Active, 0x000000},                              // (unused number)
    {QPalette::Link, QPalette::Active, 0x0066CC},                  // hot light
    {-1, QPalette::Active, 0xB9D1EA},                              // gradient active caption
    {-1, QPalette::Active, 0xD7E4F2},                              // gradient inactive caption
    {QPalette::Highlight, QPalette::Active, 0x3399FF},             // menu highlight
    {QPalette::Window, QPalette::Active, 0xF0F0F0},                // menu bar
}};

QColor systemColour(unsigned index)
{
    // Table entries run from 0 to 30. Number 25 has no colour and gives an invalid colour, as does
    // any number past the table.
    if (index >= systemColours.size() || index == 25)
        return QColor();
    const SystemColour &c = systemColours[index];
    // The palette needs a GUI application; without one the stock value stands in.
    if (c.role >= 0 && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(c.group, QPalette::ColorRole(c.role));
    // fromRgb takes 0xRRGGBB, the order the table is written in, unlike the notation's 00BBGGRR.
    return QColor::fromRgb(c.windowsDefault);
}

QColor fromNotationValue(std::uint32_t value)
{
    if (value == NoColour || value == DefaultColour)
        return QColor();
    // The top byte chooses the kind: 0x00 and 0x02 are RGB, 0xFF is a system colour, and anything
    // else is invalid.
    switch (value >> 24) {
    case 0x00:
    case 0x02: // "palette RGB" is plain RGB on a true-colour screen
        // Red sits in the low byte: 0x000080 (clMaroon) gives QColor(128, 0, 0).
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    case 0xFF:
        // A system value needs zeros in its two middle bytes: 0xFF00000F is system colour 15
        // (button face), while 0xFF00010F is invalid.
        return (value & 0x00FFFF00) == 0 ? systemColour(value & 0xFF) : QColor();
    default:
        return QColor();
    }
}

} // namespace

QColor colourFromText(const QString &text)
{
    // Leading and trailing spaces are ignored for every form.
    const QString trimmed = text.trimmed();
    for (const NamedColour &named : namedColours) {
        // The first matching name wins, and the match ignores case, so "CLRED" reads as clRed.
        if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return fromNotationValue(named.value);
    }
    if (trimmed.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0
        || trimmed.compare(QLatin1String("clDefault"), Qt::CaseInsensitive) == 0)
        return QColor();

    // One to eight hex digits always fit in 32 bits, so toUInt cannot overflow here. "$FF" is
    // 0x000000FF, which is red.
    static const QRegularExpression hex(QStringLiteral("^(?:\\$|0[xX])([0-9A-Fa-f]{1,8})$"));
    if (const auto m = hex.match(trimmed); m.hasMatch())
        return fromNotationValue(std::uint32_t(m.capturedView(1).toUInt(nullptr, 16)));

    // At most ten digits with an optional sign. The 64-bit result must fit in int32 and is then
    // taken as unsigned, so negative numbers land on the 0xFF system values: -16777201 is
    // 0xFF00000F, clBtnFace. A positive value above INT32_MAX, such as 4278190095, is not wrapped
    // and gives an invalid colour.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]{1,10}$"));
    if (decimal.match(trimmed).hasMatch()) {
        bool ok = false;
        const qlonglong value = trimmed.toLongLong(&ok);
        if (ok && value >= INT32_MIN && value <= INT32_MAX)
            return fromNotationValue(std::uint32_t(std::int32_t(value)));
    }
    return QColor();
}

// These are the two repeated entries; leaving them out keeps one name per value in the list and in
// colourToText.
static bool isAlias(const char *name)
{
    return QLatin1String(name) == QLatin1String("clLtGray") || QLatin1String(name) == QLatin1String("clDkGray");
}

QStringList standardColourNames()
{
    // The first StandardCount entries minus the two aliases make 20 names.
    QStringList names;
    for (int i = 0; i < StandardCount; ++i)
        if (!isAlias(namedColours[i].name))
            names << QLatin1String(namedColours[i].name);
    return names;
}

QString colourDisplayName(const QString &text)
{
    // Keyed by the lower-cased name, so any case matches. The aliases show the same word as
    // clSilver and clGray.
    static const QHash<QString, QString> turkish = {
        {QStringLiteral("clblack"), QStringLiteral("Siyah")},       {QStringLiteral("clmaroon"), QStringLiteral("Bordo")},
        {QStringLiteral("clgreen"), QStringLiteral("Yeşil")},       {QStringLiteral("clolive"), QStringLiteral("Zeytin Yeşili")},
        {QStringLiteral("clnavy"), QStringLiteral("Lacivert")},     {QStringLiteral("clpurple"), QStringLiteral("Mor")},
        {QStringLiteral("clteal"), QStringLiteral("Koyu Turkuaz")}, {QStringLiteral("clgray"), QStringLiteral("Gri")},
        {QStringLiteral("clsilver"), QStringLiteral("Gümüş")},      {QStringLiteral("clred"), QStringLiteral("Kırmızı")},
        {QStringLiteral("cllime"), QStringLiteral("Açık Yeşil")},   {QStringLiteral("clyellow"), QStringLiteral("Sarı")},
        {QStringLiteral("clblue"), QStringLiteral("Mavi")},         {QStringLiteral("clfuchsia"), QStringLiteral("Fuşya")},
        {QStringLiteral("claqua"), QStringLiteral("Turkuaz")},      {QStringLiteral("clwhite"), QStringLiteral("Beyaz")},
        {QStringLiteral("clltgray"), QStringLiteral("Gümüş")},      {QStringLiteral("cldkgray"), QStringLiteral("Gri")},
        {QStringLiteral("clmoneygreen"), QStringLiteral("Çağla Yeşili")},
        {QStringLiteral("clskyblue"), QStringLiteral("Gök Mavisi")},
        {QStringLiteral("clcream"), QStringLiteral("Krem")},        {QStringLiteral("clmedgray"), QStringLiteral("Orta Gri")},
    };
    const QString trimmed = text.trimmed();
    // An unknown text comes back trimmed but otherwise as given, e.g. "$0000FF00".
    return turkish.value(trimmed.toLower(), trimmed);
}

QString colourToText(const QColor &colour)
{
    // The colour is converted to RGB first, so colours held in other colour specs compare too;
    // alpha is dropped.
    const QColor rgb = colour.toRgb();
    // The value is packed red-low, as the notation stores it: QColor(255, 0, 0) gives 0x0000FF,
    // hence "clRed".
    const std::uint32_t value = std::uint32_t(rgb.red()) | std::uint32_t(rgb.green()) << 8 | std::uint32_t(rgb.blue()) << 16;
    // Only the standard entries are searched, so a colour equal to a system colour's stock value
    // is still written as a standard name or hex, never as a system name.
    for (int i = 0; i < StandardCount; ++i)
        if (!isAlias(namedColours[i].name) && namedColours[i].value == value)
            return QLatin1String(namedColours[i].name);
    // Eight upper-case digits, zero-padded: QColor(1, 2, 3) gives "$00030201", which
    // colourFromText reads back as the same RGB.
    return QLatin1Char('$') + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QColor passiveRowColour()
{
    // clActiveBorder is number 10, whose entry has no palette role, so this is always the fixed
    // grey 0xB4B4B4.
    return colourFromText(QStringLiteral("clActiveBorder"));
}
