#pragma once
// Bank accounts as the lessor keeps them and invoices print them.
#include <QString>

#include <optional>

// A Czech account number ("[prefix-]number/bank", the weighted checksums of prefix and number
// valid, the bank code four digits) or an IBAN (spaces allowed, its ISO 7064 mod 97 check
// digits valid) as the IBAN; nullopt when it is neither.
std::optional<QString> CzechIban(const QString &account);
