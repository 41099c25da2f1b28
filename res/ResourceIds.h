/* Command identifiers of the menu and the accelerator table; shared by the resource script and
   the shell, so kept to what both the resource compiler and C++ read: plain #defines. */
#pragma once

#define VG_COMMAND_DEBUG 100 /* File > Debug: no handler anywhere, so always shown greyed */
#define VG_COMMAND_EXIT 106  /* File > Exit: the Exit confirmation */
#define VG_COMMAND_HELP 107  /* only in the accelerator table, which is never loaded */
