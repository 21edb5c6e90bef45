#pragma once
// The Czech company identification number (IČO) as the lessor and customers give it.
#include <QString>

// True for an IČO of up to eight digits (spaces allowed, a shorter one read with leading
// zeros) whose last digit is the check digit of the seven before it: weights 8 to 2, the sum
// taken modulo 11, and 11 minus that (1 for a remainder of 0, 0 for a remainder of 1).
bool IsValidIco(const QString &ico);
