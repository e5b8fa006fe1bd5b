#pragma once
// ShopRow: one upgrade's row in the shop (the template ShopPanel makes a copy of per upgrade):
// what the upgrade does now and at the next rank, the price, a note for a refused purchase,
// and the Buy button, which asks the panel to buy the row's upgrade.

#include "game/core/EngineTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

class ShopPanel;

class ShopRow : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<volley::TextLabel> effectLabel;
    Ref<volley::TextLabel> priceLabel;
    Ref<volley::TextLabel> noteLabel;
    Ref<volley::Button> buyButton;
    Ref<volley::TextLabel> buyLabel;

    /// From now on the Buy button buys upgrade `index` of `panel`.
    void Bind(ShopPanel& panel, size_t index);
    size_t Index() const { return upgradeIndex; }

protected:
    void OnCreate() override;

private:
    void BuyPressed();

    Ref<ShopPanel> owner;
    size_t upgradeIndex = 0;
};
