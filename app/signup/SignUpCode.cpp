/*
 * Builds the text message for a one-time code: the code, then the given web address, then a
 * closing line.
 */
#include "app/signup/SignUpCode.h"

QString SignUpCode::smsText(int code, const QString &web)
{
    return QStringLiteral("Site-Pelkoran programına üyelik için tek seferlik onay kodunuz : ") + QString::number(code)
        + QStringLiteral("\r ") + web + QStringLiteral(" \r İşlerinizi Kolaylaştırın.");
}
