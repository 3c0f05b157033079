#pragma once

#include <QHash>

class QString;

// The entries of the phone-number module (data/modules/phone_numbers.so).

// Fills `dialCodes` with every region the phone-number library supports
// (alpha-2, upper case) and its country calling code.
using PhoneRegionsEntry = void(QHash<QString, int>* dialCodes);

// Parses `text` as parsePhoneNumber describes (`region` upper case, "ZZ" for
// none); true and the three results set when the text is a valid number.
using ParsePhoneEntry = bool(const QString* text, const QString* region, QString* e164, QString* international,
                             QString* regionCode);
