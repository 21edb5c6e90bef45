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
