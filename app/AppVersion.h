#pragma once

#include <QString>

// The client's version identity: shown in the status bar, compared with the published
// version at sign-in and stored with every login.
inline QString appVersionText()
{
    return QStringLiteral("Versiyon: Q4T-22.08");
}

inline QString appWindowCaption()
{
    return QStringLiteral("Q4T- Pelkoran Yönet");
}
