#pragma once
// E-mail and web addresses typed by the staff, made into addresses the system opens with its
// default mail program or browser (never through a shell).
#include <QString>

// "mailto:" and the address, characters that do not belong in an address encoded; empty when
// there is no address (blank, or only the at sign the customer editor puts in).
QString MailtoUrl(const QString &email);

// The web address as typed, with "http://" in front when it names no scheme ("www.firma.cz"
// gives "http://www.firma.cz"); empty when it is blank.
QString WebUrl(const QString &web);
