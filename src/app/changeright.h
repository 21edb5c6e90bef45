#pragma once
// Who may create and change data at this workstation.

// Whether the user at this workstation may create and change data: somebody is logged in,
// or the settings require no login.
bool MayChangeData();

// The check before creating or changing data: true (after showing STR_ONLYLOGIN) when a
// login is required and nobody is logged in; the caller then does nothing.
bool LoginRequiredRefused();

// The check before a command only an administrator may give (deleting records, cancelling or
// deleting invoices, restoring the database, the settings, the lessor's details, the code
// lists, user administration): true (after showing why) when a login is required and nobody
// is logged in, or the user logged in is staff; the caller then does nothing. With no login
// required and nobody logged in the workstation works as it always did: as an administrator.
bool AdministratorRefused();
