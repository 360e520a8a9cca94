#include "app/signup/SignUpCode.h"

#include <QRandomGenerator>

int SignUpCode::draw()
{
    return draw(*QRandomGenerator::global());
}

int SignUpCode::draw(QRandomGenerator &generator)
{
    return int(generator.bounded(Lowest, Highest + 1));
}

QString SignUpCode::smsText(int code, const QString &web)
{
    return QStringLiteral("Site-Pelkoran programına üyelik için tek seferlik onay kodunuz : ") + QString::number(code)
        + QStringLiteral("\r ") + web + QStringLiteral(" \r İşlerinizi Kolaylaştırın.");
}
