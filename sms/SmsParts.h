#pragma once

#include <QString>

// What a text costs at the gateway and whether it may go, by the rule the server applies to
// the outbox (pk_sms_parca, pk_sms_numara): the screens say it before anything is queued.
namespace SmsParts {

struct Measure {
    int parts = 0;        // 0: the gateway cannot carry the text
    bool unicode = false; // UCS-2 rather than GSM-7
    QString refused;      // the characters it cannot carry, each once
};

// GSM-7 with the basic set, its extension and the Turkish single shift table (a Turkish-only
// letter puts the shift's header in every part), else UCS-2; characters outside the Basic
// Multilingual Plane and control characters other than line breaks are refused.
Measure measure(const QString &text);

// A Turkish mobile number (5 and nine digits, 0 or 90 before them allowed, any marks
// between); with `othersAllowed`, any number of 8 to 15 digits too.
bool numberAllowed(const QString &phone, bool othersAllowed);

} // namespace SmsParts
