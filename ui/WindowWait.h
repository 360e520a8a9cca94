#pragma once

#include "db/ServerWait.h"

// The program's keeper of server waits: a call runs on a worker thread while the window's
// thread keeps painting. Clicks, keys, closing and timers wait meanwhile (so no screen opens
// and no timer starts another statement on the same session), and after a second a Turkish
// notice says the server is not answering, with "İptal" (or Esc), which ends the waiting
// statement as a lost connection.
namespace WindowWait {

// Installs the keeper for the whole program; called once the application object exists.
void install();
// Takes it away again (the calls run in place as before).
void uninstall();

// A timer whose work never reaches the server (a clock) keeps ticking through a wait when it
// carries this property set to true.
inline constexpr const char *TicksThroughWait = "ticksThroughServerWait";

// The notice's texts and names, for the tests.
inline constexpr const char *NoticeName = "FrmSunucuBekleniyor";
inline constexpr const char *CancelName = "BtnSunucuIptal";
QString noticeText();

} // namespace WindowWait
