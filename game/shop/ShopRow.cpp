#include "game/shop/ShopRow.h"

#include "game/shop/ShopPanel.h"

#include <stdexcept>

void ShopRow::Describe(FieldVisitor& v) {
    v.Field("effectLabel", effectLabel);
    v.Field("priceLabel", priceLabel);
    v.Field("noteLabel", noteLabel);
    v.Field("buyButton", buyButton);
    v.Field("buyLabel", buyLabel);
}

void ShopRow::OnCreate() {
    if (!effectLabel || !priceLabel || !noteLabel || !buyButton || !buyLabel)
        throw std::runtime_error("ShopRow on " + Node().Path() + " needs effectLabel, priceLabel, noteLabel, buyButton and buyLabel");
    buyButton->OnClick().Add(this, &ShopRow::BuyPressed);
}

void ShopRow::Bind(ShopPanel& panel, size_t index) {
    owner = &panel;
    upgradeIndex = index;
}

void ShopRow::BuyPressed() {
    if (ShopPanel* panel = owner.UnsafeGet()) panel->Buy(upgradeIndex);
}
