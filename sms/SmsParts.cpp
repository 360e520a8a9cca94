/*
 * Counts how many gateway parts a text takes and checks a phone number's form. measure walks the
 * text once and classes each character through the helpers. A refused character ends the run with
 * zero parts and the refused list filled. Otherwise the septet count, or the UTF-16 length for
 * UCS-2, goes through partsOf.
 */
#include "sms/SmsParts.h"

#include <QRegularExpression>

namespace {

bool inBasic(char16_t c)
{
    if (c == u'\n' || c == u'\r' || (c >= 0x20 && c <= 0x7E && c != u'`'))
        return true;
    static const QString others = QStringLiteral(u"¡£¤¥§¿ÄÅÆÇÉÑÖØÜßàäåæèéìñòöøùüΓΔΘΛΞΠΣΦΨΩ");
    return others.contains(QChar(c));
}

// Two septets each: the extension's characters and the Turkish shift's letters.
bool doubled(char16_t c)
{
    static const QString set = QStringLiteral(u"[\\]^{|}~€çĞğİıŞş");
    return set.contains(QChar(c));
}

bool turkishShift(char16_t c)
{
    static const QString set = QStringLiteral(u"çĞğİıŞş");
    return set.contains(QChar(c));
}

// Example: 161 septets with limits 160 and 153 give (161+152)/153 = 2 parts, while an empty text
// still gives 1.
int partsOf(int units, int single, int each)
{
    return units <= single ? 1 : (units + each - 1) / each;
}

} // namespace

SmsParts::Measure SmsParts::measure(const QString &text)
{
    Measure m;
    bool gsm = true;
    bool national = false;
    int septets = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t c = ch.unicode();
        const bool control = (c < 0x20 && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
        if (ch.isSurrogate() || control) {
            // A high surrogate is taken together with the next unit, and i skips that unit, so a
            // pair is listed once as one character.
            const QString one = ch.isHighSurrogate() && i + 1 < text.size() ? text.mid(i++, 2) : QString(ch);
            if (!m.refused.contains(one))
                m.refused += one;
            continue;
        }
        // This is checked before inBasic because most of the doubled characters are printable
        // ASCII, which inBasic would count as one septet.
        if (doubled(c)) {
            septets += 2;
            national = national || turkishShift(c);
        } else if (inBasic(c)) {
            septets += 1;
        } else {
            gsm = false;
        }
    }
    if (!m.refused.isEmpty())
        return m;
    m.unicode = !gsm;
    // Once any character falls outside GSM-7, the whole text is counted in UTF-16 units: 71 units
    // give (71+66)/67 = 2 parts.
    m.parts = gsm ? partsOf(septets, national ? 155 : 160, national ? 149 : 153) : partsOf(int(text.size()), 70, 67);
    return m;
}

bool SmsParts::numberAllowed(const QString &phone, bool othersAllowed)
{
    QString digits;
    for (const QChar c : phone)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    // Example: "+90 (532) 123 45 67" reduces to 905321234567, which matches.
    static const QRegularExpression mobile(QStringLiteral("^(90|0)?5[0-9]{9}$"));
    if (mobile.match(digits).hasMatch())
        return true;
    return othersAllowed && digits.size() >= 8 && digits.size() <= 15;
}
