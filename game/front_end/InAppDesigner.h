// InAppDesigner: builds the coin-pack rows from records. When it starts, each record's row is a clone
// of the `Layout` template, named after its Heading, under the designer's object at scale 1; every
// text in the clone whose object name contains "Price", "Heading" or "Currency" gets the record's
// Price, Heading or CurrencyToGain (a name with more than one gets the last in that order). A
// CoinPackPurchase in the clone is given the record's product (ProductId, the heading, the price and
// the coins). Row i sits `step` x i away from the template (the rows form a line). Then the template
// hides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <string>
#include <vector>

class InAppDataLayout {
public:
    static void Reflect(eng::RecordBuilder<InAppDataLayout> &r);

    std::string Heading;
    std::string Price;
    std::string CurrencyToGain;
    /// The store's product id of this pack.
    std::string ProductId;
};

class InAppDesigner : public eng::Behaviour {
    ENG_COMPONENT(InAppDesigner, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<InAppDesigner> &t);

    std::vector<InAppDataLayout> Layouts;
    eng::Ref<eng::GameObject> Layout;
    eng::Vec2 step{0, 0};

    void Start() override;
};
