/*
 * Pairs the rental form's seventeen line edits with the RENT columns that store their text.
 * Thirteen edits are for a typed-in customer (ZAK_ columns) and four for the representative (ZAS_
 * columns), all given as the form's own widget pointers.
 */
#include "rentfields.h"

#include "rentals/vypujcka.h"

QList<std::pair<QLineEdit *, QString>> RentTextFieldColumns(const Tfrm_vypujcka &form)
{
    return {{form.editNovyZakJmeno, "ZAK_JMENO"},     {form.editNovyZakFirma, "ZAK_FIRMA"},
            {form.editNovyZakIco, "ZAK_ICO"},         {form.editNovyZakDic, "ZAK_DIC"},
            {form.editNovyZakCisloOP, "ZAK_CISLOOP"}, {form.editNovyZakOPVydan, "ZAK_VYSTAVOP"},
            {form.editNovyZakRodneC, "ZAK_RODNEC"},   {form.editNovyZakUlice, "ZAK_FULICE"},
            {form.editNovyZakCislo, "ZAK_FCISLO"},    {form.editNovyZakMesto, "ZAK_FMESTO"},
            {form.editNovyZakPsc, "ZAK_FPSC"},        {form.editNovyZakTel, "ZAK_TEL"},
            {form.editNovyZakOstatni, "ZAK_OSTATNI"}, {form.editZastupJmeno, "ZAS_JMENO"},
            {form.editZastupRodneC, "ZAS_RODNEC"},    {form.editZastupCisloOP, "ZAS_CISLOOP"},
            {form.editZastupOPVydan, "ZAS_VYSTAVOP"}};
}
