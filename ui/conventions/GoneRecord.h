#pragma once

#include <QString>

// What every deletion says when its record went meanwhile: another user deleted or changed
// it between the look at the list and the click, so nothing was deleted here.
namespace GoneRecord {

inline QString caption()
{
    return QStringLiteral("Kayıt Silinmedi");
}

inline QString text()
{
    return QStringLiteral("Hiçbir kayıt silinmedi. Silinecek kayıt bu arada başka bir kullanıcı tarafından silinmiş"
                          " ya da değiştirilmiş. Liste yenilendi, lütfen kontrol ediniz.");
}

} // namespace GoneRecord
