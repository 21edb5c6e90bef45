#pragma once
// Who may create and change data at this workstation.

// Whether the user at this workstation may create and change data: somebody is logged in,
// or the settings require no login.
bool MayChangeData();

// The check before creating or changing data: true (after showing STR_ONLYLOGIN) when a
// login is required and nobody is logged in; the caller then does nothing.
bool LoginRequiredRefused();
