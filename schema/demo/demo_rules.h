#pragma once

// The shares, in percent, with which the demo data shows each rule of report
// R201, and the ranges its dates and weights fall in. One draw of 0..99 is
// cut into consecutive bands, in the order given here.
namespace korva::schema::demo::rules {

// Receiving orders: slaughter traceability on, then off; the rest leave the flag empty.
inline constexpr int kOrdersTraceabilityOn = 85;
inline constexpr int kOrdersTraceabilityOff = 10;
inline constexpr int kOrdersWithoutCertificateType = 10;
inline constexpr int kBeefOrdersWithLivestockProducer = 60;
// A supplier that deals in both species sends beef this often.
inline constexpr int kMixedSupplierBeef = 50;
// Receiving items and tracked items per order: 1 up to this many.
inline constexpr int kMostItemsPerOrder = 3;
// About one receiving order per this many boxes, never fewer than kFewestOrders.
inline constexpr int kBoxesPerOrder = 40;
inline constexpr int kFewestOrders = 30;

// Tracked items: a SIF of the plant's own; document type and number (both,
// type only, number only; the rest neither); a slaughter date up to three
// days before receipt; "ignore" set, then left empty (the rest: not ignored).
inline constexpr int kTrackedWithOwnSif = 35;
inline constexpr int kTrackedWithTypeAndDocument = 20;
inline constexpr int kTrackedWithTypeOnly = 5;
inline constexpr int kTrackedWithDocumentOnly = 5;
inline constexpr int kTrackedWithSlaughterDate = 60;
inline constexpr int kTrackedIgnored = 5;
inline constexpr int kTrackedIgnoreFlagEmpty = 15;

// Boxes by origin: received (the first band and whatever is left), made in
// the plant from a tracked item, of a return, and the last received box
// labelled twice.
inline constexpr int kBoxesReceived = 75;
inline constexpr int kBoxesProducedInThePlant = 10;
inline constexpr int kBoxesOfReturns = 7;
inline constexpr int kBoxesLabelledTwice = 5;
// Days after receipt on which boxes made in the plant, and those of returns, are first labelled.
inline constexpr int kProducedAfterDays = 1;
inline constexpr int kReturnedAfterDays = 5;

// Received boxes: kept, shipped directly (up to 100 days later, some after
// the anchor date), sent to production by requisition (up to 30 days later).
inline constexpr int kReceivedKept = 50;
inline constexpr int kReceivedShipped = 20;
inline constexpr int kReceivedRequisitioned = 15;
inline constexpr int kReceivedShippedWithinDays = 100;
inline constexpr int kReceivedRequisitionedWithinDays = 30;

// Boxes made in the plant: labelled within 60 days; shipped (within 20 days),
// requisitioned (within 10 days); the rest kept.
inline constexpr int kProducedLabelledWithinDays = 60;
inline constexpr int kProducedShipped = 20;
inline constexpr int kProducedRequisitioned = 10;
inline constexpr int kProducedShippedWithinDays = 20;
inline constexpr int kProducedRequisitionedWithinDays = 10;

// Box weights in grams: 15 kg up to 35 kg.
inline constexpr int kLightestBoxGrams = 15000;
inline constexpr int kWeightRangeGrams = 20000;

} // namespace korva::schema::demo::rules
