#include "app/changeright.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/settings.h"

bool MayChangeData()
{
    return Settings.User.Id > 0 || !Settings.Users.RequireLogin;
}

bool LoginRequiredRefused()
{
    if (MayChangeData())
        return false;
    Dialogs().ShowText(LanguageString.STR_ONLYLOGIN);
    return true;
}

bool AdministratorRefused()
{
    if (LoginRequiredRefused())
        return true;
    // Nobody logged in where no login is required: as before there were roles, an
    // administrator's workstation.
    if (Settings.User.Id <= 0 || Settings.User.Administrator)
        return false;
    Dialogs().ShowText(LanguageString.STR_ONLYADMIN);
    return true;
}
