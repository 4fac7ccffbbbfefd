// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavrune {

/** Returns the number that an entry text stands for, 0 when the text does not begin with one.
 *
 * Blanks are skipped wherever they stand, so "150 000" reads as 150000; then come an optional
 * sign and digits with at most one decimal separator, a full stop or a comma. Reading ends at the
 * first character that cannot continue the number: "3,5" reads as 3.5, while "1.5.2" reads as
 * 1.5 and "100.000,00" as 100, the second separator ending them. No exponent and no prefix is taken
 * ("0x10" reads as 0, "inf" and "nan" as 0). A number too large for a double gives an infinity
 * of its sign, which the calculation refuses as out of range; one too small gives 0. */
double LireNombre(std::string_view texte);

/** Returns valeur as a display text shaped by motif, such as "### ### ### ##0.000".
 *
 * In the integer part, "0" is a digit that is always shown and "#" one that is shown only when
 * significant; any other character is a literal shown between the digits on either side of it,
 * never in front of the first one. The full stop starts the fractional part, whose "0" give the
 * number of decimals, and is shown as separateur. The value is rounded to the decimals shown from
 * its exact binary value, a tie away from zero. Digits beyond the positions of the pattern are
 * all shown, in front of the leftmost one. A negative value is signed with "-" unless it rounds to
 * zero. A value that is not finite gives the empty text. */
std::string FormaterMotif(double valeur, std::string_view motif, std::string_view separateur);

} // namespace tavrune
