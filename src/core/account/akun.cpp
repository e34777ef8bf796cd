#include "account/akun.h"

#include "common/context.h"

namespace lumora::account {

// The account loaders arrive with the login; until then there is no account to load.
void setToken(Context&) {}
bool deteksiToken(Context&) { return true; }
void setUsers(Context&) {}
void setToko(Context&) {}
void setAgen(Context&) {}
void setGetNota(Context&) {}
void setgetDashboardupdate(Context&) {}

}  // namespace lumora::account
