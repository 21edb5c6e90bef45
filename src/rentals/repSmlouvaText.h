#pragma once
// The contract text: a heading and the chosen template's text, continued over as many
// pages as it needs.
#include "app/report.h"

#include <QString>

class Treport_smlouvaText
{
public:
    // `text` as stored (lines separated by CR LF).
    TReport Build(const QString &heading, const QString &text) const;
};
