// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavrune::test {

/** How long a window test waits for what the event loop or another process brings about (a
 * window shown or made active, a stand-in program's file): Qt's own five seconds, times the
 * factor that lengthens every test's time limit where the build runs under emulation. A wait
 * that is met ends at once, so this lengthens only a failure. */
inline constexpr int kAttente = 5000 * TAVRUNE_FACTEUR_DELAIS;

} // namespace tavrune::test
