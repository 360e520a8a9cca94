#pragma once

struct AppContext;

// Fills in the context's screens that one feature opens for another (the installations
// screen for the invoices, the SMS page for the reports), so that neither links the other.
void linkScreens(AppContext &ctx);
