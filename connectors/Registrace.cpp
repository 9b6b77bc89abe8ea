#include "connectors/Registrace.h"

#include "connectors/EshopRychleUtil.h"
#include "connectors/ShoptetUtil.h"
#include "shop/UNI.h"

void RegistrujEshopy(tRegistrovaneEshopy& aRegistr) {
    // Each connector adds its line: aRegistr.Registruj(id, &descriptor).
    aRegistr.Registruj(tEshopRychleEshop::kId, &EshopRychleEshop());
    aRegistr.Registruj(tShoptetEshop::kId, ShoptetEshop());
}
