/*
 * Sets production receipts' usage against the products' bills of materials. For each receipt, the
 * bill lines (formula, further materials, resources) are read first as standard, then the
 * receipt's own lines as actual. A Pairing index puts both onto the same line and later gives the
 * lines their order. finish then derives the variances, the totals and the per-unit amounts. The
 * per-item form groups the receipts, adds the standard lines once and the actual lines of every
 * receipt. The stored form reads only the receipt tables. Standard must come before actual,
 * because an actual line takes its texts only when no standard line did.
 */
#include "manufacturing/MaterialUsage.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>

#include "manufacturing/ProductionReports.h"
#include "manufacturing/ReceiptCalculation.h"
#include "platform/db/Database.h"

namespace manufacturing {

namespace {

// A price times a quantity, in cents.
db::Money times(db::Money price, double quantity)
{
    // The product is rounded once, after the multiplication: 0.333 × 3 = 0.999 gives 1.00.
    return db::Money::fromDouble(price.toDouble() * quantity).roundedToCents();
}

// No rounding; callers call this only when `produced` is nonzero.
db::Money perUnitOf(db::Money amount, double produced) { return db::Money::fromDouble(amount.toDouble() / produced); }

// One chosen receipt's header: `batches` is QtyReceived and `qtyMixing` is the quantity produced.
struct Receipt {
    int64_t receiptId = 0;
    int itemId = 0;
    QString itemNo, description, receiptNo, mfgOrderNo;
    QDate receiptDate;
    double batches = 0, qtyMixing = 0;
};

// The left join keeps receipts whose item row is gone; their item number and description read
// empty.
std::vector<Receipt> chosenReceipts(db::Database& db, const ProductionReceiptSelection& selection)
{
    const QString sql =
        QStringList{"SELECT R.ReceiptID, R.ItemID, I.ItemNo, I.ItemDescription, R.ReceiptNo, R.MfgOrderNo,",
                    "R.ReceiptDate, R.QtyReceived, R.QtyMixing",
                    "FROM MReceipt R",
                    "LEFT OUTER JOIN Item I ON I.ItemID = R.ItemID",
                    selection.condition(),
                    "ORDER BY R.ReceiptNo, R.ReceiptDate"}
            .join(QLatin1Char('\n'));
    db::Statement st(db, sql.toStdString());
    const QVariantMap params = selection.parameters();
    for (auto it = params.begin(); it != params.end(); ++it)
        st.bind((QStringLiteral(":") + it.key()).toUtf8().constData(), it.value());
    std::vector<Receipt> out;
    while (st.step()) {
        Receipt r;
        r.receiptId = st.getInt64(0);
        r.itemId = st.getInt(1);
        r.itemNo = st.getText(2);
        r.description = st.getText(3);
        r.receiptNo = st.getText(4);
        r.mfgOrderNo = st.getText(5);
        r.receiptDate = st.getDate(6);
        r.batches = st.getDouble(7);
        r.qtyMixing = st.getDouble(8);
        out.push_back(std::move(r));
    }
    return out;
}

// Standard and actual rows pair when their list (formula or further materials), line number
// and material (resource) agree: a receipt's lines keep their bill lines' numbers.

struct Pairing {
    bool byMaterial;  // lines in the order of the material, else of the line number
    // Maps a line's key to its position in the line vector; the key's order decides the final
    // order of the lines.
    std::map<std::tuple<int, int, int>, size_t> index;
    // Returns the line with this key and appends an empty one when the key is new. A later
    // standard or actual row with the same key lands on the same line. When pairing by material
    // the key is (material, list, seq); otherwise it is (list, seq, material). For example,
    // formula seq 2 of material 17 gives (17, 0, 2) or (0, 2, 17). Resources pass list 0.
    template <typename Line> Line& at(std::vector<Line>& lines, int seq, int id, int list = 0)
    {
        const auto key = byMaterial ? std::make_tuple(id, list, seq) : std::make_tuple(list, seq, id);
        auto [it, added] = index.emplace(key, lines.size());
        if (added) lines.emplace_back();
        return lines[it->second];
    }
    // Rebuilds the vector in the map's key order. This holds only if every line was created
    // through `at`, so that the index covers all of them.
    template <typename Line> void sort(std::vector<Line>& lines)
    {
        std::vector<Line> sorted;
        sorted.reserve(lines.size());
        for (const auto& [key, i] : index) sorted.push_back(std::move(lines[i]));
        lines = std::move(sorted);
    }
};

// Values of the List column: the formula tables (ItemMtl, MRecMtl) and the further-material tables
// (ItemMtl2, MRecMtl2).
constexpr int FormulaList = 0, MaterialList = 1;

void addStandardLines(db::Database& db, UsageSection& section, Pairing& materials, Pairing& resources)
{
    const double produced = section.qtyMixing;
    // The formula (percent of the quantity produced), then the further materials (per batch).
    db::Statement mtl(db,
                      "SELECT IM.Seq, IM.MaterialItemID, IM.UtopianQty, I.ItemNo, I.ItemDescription,\n"
                      "CASE WHEN IT.CostingMethod = 1 THEN I.WgtAvgCost ELSE I.StandardCost END AS UnitCost, IM.List\n"
                      "FROM (SELECT 0 AS List, ItemID, Seq, MaterialItemID, UtopianQty FROM ItemMtl\n"
                      "      UNION ALL\n"
                      "      SELECT 1, ItemID, Seq, MaterialItemID, UtopianQty FROM ItemMtl2) IM\n"
                      "LEFT OUTER JOIN Item I ON I.ItemID = IM.MaterialItemID\n"
                      "LEFT OUTER JOIN ItemType IT ON IT.ItemTypeID = I.ItemTypeID\nWHERE IM.ItemID = :ItemID\n"
                      "ORDER BY IM.List, IM.Seq");
    mtl.bind(":ItemID", section.itemId);
    while (mtl.step()) {
        const int list = mtl.getInt(6);
        MaterialUsageLine& line = materials.at(section.materials, mtl.getInt(0), mtl.getInt(1), list);
        const double qty = mtl.getDouble(2);
        line.itemNo = mtl.getText(3);
        line.description = mtl.getText(4);
        line.hasStandard = true;
        if (list == FormulaList) {
            // A formula UtopianQty is a percent of the product. For example, 25% of a material
            // costing 4.00 with 200 produced gives a unitCost of 1.00, a standardQty of 50 and a
            // standard subtotal of 200.00. The cost is WgtAvgCost when the item type's
            // CostingMethod is 1, else StandardCost.
            line.unitCost = db::Money::fromDouble(qty * mtl.getMoney(5).toDouble() / 100.0);
            line.standardQty = qty / 100.0 * produced;
            line.subtotal.standard = times(line.unitCost, produced);
        } else {
            // A material of the bill's "Material" tab: its quantity per batch at its unit cost.
            line.unitCost = mtl.getMoney(5);
            // For example, 2 per batch over 3 batches gives 6.
            line.standardQty = qty * section.batches;
            line.subtotal.standard = times(line.unitCost, line.standardQty);
        }
    }
    // This query has no ORDER BY; the order comes from sorting the resource pairing by (0, seq,
    // resource).
    db::Statement res(db,
                      "SELECT IR.Seq, IR.ResourceID, IR.Hours, IR.Task, RS.ResourceName, RS.StandardCostHr\n"
                      "FROM ItemRes IR\nLEFT OUTER JOIN Resource RS ON RS.ResourceID = IR.ResourceID\n"
                      "WHERE IR.ItemID = :ItemID");
    res.bind(":ItemID", section.itemId);
    while (res.step()) {
        ResourceUsageLine& line = resources.at(section.resources, res.getInt(0), res.getInt(1));
        line.task = res.getText(3);
        line.resourceName = res.getText(4);
        line.costPerHour = res.getMoney(5);
        line.hasStandard = true;
        // A bill's hours are for one batch, as the receipt's hours used are per batch times batches.
        line.standardHoursPerBatch = res.getDouble(2);
        // With no batches, standardHours stays empty and the standard cost stays zero, but the
        // hours per batch are still kept.
        if (section.batches > 0) {
            line.standardHours = line.standardHoursPerBatch * section.batches;
            // For example, 1.5 hours × 4 batches = 6 hours, at 20.00 an hour = 120.00.
            line.cost.standard = times(line.costPerHour, *line.standardHours);
        }
    }
}

// Adds one receipt's stored lines to the paired lines. Quantities, hours and amounts accumulate,
// so the per-item form can call this once per receipt onto the same lines.
void addActualLines(db::Database& db, UsageSection& section, const Receipt& receipt, Pairing& materials,
                    Pairing& resources)
{
    db::Statement mtl(db,
                      "SELECT M.Seq, M.MaterialItemID, M.QtyUsed, M.UnitFormulaPrice, I.ItemNo, I.ItemDescription,"
                      " M.List, M.UnitPrice\n"
                      "FROM (SELECT 0 AS List, ReceiptID, Seq, MaterialItemID, QtyUsed, UnitFormulaPrice, UnitPrice"
                      " FROM MRecMtl\n"
                      "      UNION ALL\n"
                      "      SELECT 1, ReceiptID, Seq, MaterialItemID, QtyUsed, UnitFormulaPrice, UnitPrice"
                      " FROM MRecMtl2) M\n"
                      "LEFT OUTER JOIN Item I ON I.ItemID = M.MaterialItemID\n"
                      "WHERE M.ReceiptID = :ReceiptID\nORDER BY M.List, M.Seq");
    mtl.bind(":ReceiptID", receipt.receiptId);
    while (mtl.step()) {
        const int list = mtl.getInt(6);
        MaterialUsageLine& line = materials.at(section.materials, mtl.getInt(0), mtl.getInt(1), list);
        // The bill's texts win; a line found only on the receipt takes its material's texts and
        // has no standard quantity or cost.
        if (!line.hasStandard) {
            line.itemNo = mtl.getText(4);
            line.description = mtl.getText(5);
        }
        line.hasActual = true;
        line.actualQty += mtl.getDouble(2);
        // A formula line's share of what was produced; a further material its own cost.
        line.subtotal.actual += mtl.getMoney(7).roundedToCents();
    }
    db::Statement res(db,
                      "SELECT R.Seq, R.ResourceID, R.HoursUsed, R.Task, RS.ResourceName, RS.StandardCostHr\n"
                      "FROM MRecRes R\nLEFT OUTER JOIN Resource RS ON RS.ResourceID = R.ResourceID\n"
                      "WHERE R.ReceiptID = :ReceiptID");
    res.bind(":ReceiptID", receipt.receiptId);
    while (res.step()) {
        ResourceUsageLine& line = resources.at(section.resources, res.getInt(0), res.getInt(1));
        // Lines found only on the receipt take the resource's current hourly cost; a paired line
        // already holds that same resource's cost, because the key includes ResourceID.
        if (!line.hasStandard) {
            line.task = res.getText(3);
            line.resourceName = res.getText(4);
            line.costPerHour = res.getMoney(5);
        }
        line.hasActual = true;
        line.actualHours += res.getDouble(2);
    }
}

// Variance is standard minus actual, so it is positive when less was spent than the bill calls
// for. The section totals are summed line by line after each variance is set.
void finish(UsageSection& section)
{
    for (MaterialUsageLine& line : section.materials) {
        line.subtotal.variance = line.subtotal.standard - line.subtotal.actual;
        section.materialTotal += line.subtotal;
    }
    for (ResourceUsageLine& line : section.resources) {
        if (line.hasActual) {
            // The actual cost is computed once from the summed hours, not per receipt.
            line.cost.actual = resourceCost(line.actualHours, line.costPerHour);
            if (section.batches > 0) line.actualHoursPerBatch = line.actualHours / section.batches;
        }
        line.cost.variance = line.cost.standard - line.cost.actual;
        section.resourceTotal += line.cost;
    }
    // The item total is materials plus resources, taken for standard, actual and variance alike.
    section.itemTotal = section.materialTotal;
    section.itemTotal += section.resourceTotal;
    // For example, a standard total of 500.00 over 200 produced gives 2.50 per unit; these amounts
    // are not rounded to cents.
    if (section.qtyMixing != 0)
        section.perUnit = UsageAmounts{perUnitOf(section.itemTotal.standard, section.qtyMixing),
                                       perUnitOf(section.itemTotal.actual, section.qtyMixing),
                                       perUnitOf(section.itemTotal.variance, section.qtyMixing)};
}

// Copies only the header fields; the line vectors start empty.
UsageSection sectionOf(const Receipt& r)
{
    UsageSection s;
    s.itemId = r.itemId;
    s.itemNo = r.itemNo;
    s.description = r.description;
    s.batches = r.batches;
    s.qtyMixing = r.qtyMixing;
    s.receiptDate = r.receiptDate;
    s.mfgOrderNo = r.mfgOrderNo;
    s.receiptNo = r.receiptNo;
    return s;
}

}  // namespace

UsageAmounts& UsageAmounts::operator+=(const UsageAmounts& o)
{
    standard += o.standard;
    actual += o.actual;
    variance += o.variance;
    return *this;
}

std::vector<UsageSection> usageByReceipt(db::Database& db, const ProductionReceiptSelection& selection)
{
    std::vector<UsageSection> out;
    for (const Receipt& r : chosenReceipts(db, selection)) {
        UsageSection section = sectionOf(r);
        // Per receipt, materials are ordered and paired by material, and resources by line number;
        // each receipt gets a fresh index.
        Pairing materials{true, {}}, resources{false, {}};
        addStandardLines(db, section, materials, resources);
        addActualLines(db, section, r, materials, resources);
        materials.sort(section.materials);
        resources.sort(section.resources);
        finish(section);
        out.push_back(std::move(section));
    }
    return out;
}

// Receipts are grouped by (item number, item ID), so the sections come out by item number. The
// header comes from the group's first receipt, with the receipt-only fields cleared. Batches and
// quantity produced are summed, so the standard lines scale with the totals: receipts of 3 and 2
// batches give further materials for 5 batches.
std::vector<UsageSection> usageByItem(db::Database& db, const ProductionReceiptSelection& selection)
{
    const std::vector<Receipt> receipts = chosenReceipts(db, selection);
    std::map<std::pair<QString, int>, std::vector<const Receipt*>> byItem;
    // The pointers refer into `receipts`, which lives until the function returns.
    for (const Receipt& r : receipts) byItem[{r.itemNo, r.itemId}].push_back(&r);
    std::vector<UsageSection> out;
    for (const auto& [key, itemReceipts] : byItem) {
        UsageSection section = sectionOf(*itemReceipts.front());
        section.receiptDate = {};
        section.mfgOrderNo.clear();
        section.receiptNo.clear();
        section.batches = section.qtyMixing = 0;
        for (const Receipt* r : itemReceipts) {
            section.batches += r->batches;
            section.qtyMixing += r->qtyMixing;
        }
        // Unlike the per-receipt form, materials here are ordered by list and line number.
        Pairing materials{false, {}}, resources{false, {}};
        addStandardLines(db, section, materials, resources);
        // Every receipt's actual rows are added onto the same lines, paired by list, sequence and
        // material.
        for (const Receipt* r : itemReceipts) addActualLines(db, section, *r, materials, resources);
        materials.sort(section.materials);
        resources.sort(section.resources);
        finish(section);
        out.push_back(std::move(section));
    }
    return out;
}

// Reports the receipt's rows as stored: no bill lines, no pairing and no variances.
std::vector<StoredUsage> storedUsageByReceipt(db::Database& db, const ProductionReceiptSelection& selection)
{
    std::vector<StoredUsage> out;
    for (const Receipt& r : chosenReceipts(db, selection)) {
        StoredUsage usage;
        usage.receipt = sectionOf(r);
        // The formula lines and the other materials, by material.
        db::Statement mtl(db,
                          "SELECT * FROM (\n"
                          "SELECT 'RM' AS TableID, M.MaterialItemID, M.Seq, M.QtyFormula, M.QtyUsed, M.UnitCost,\n"
                          "M.UnitFormulaPrice, M.UnitPrice FROM MRecMtl M WHERE M.ReceiptID = :ReceiptID\n"
                          "UNION ALL\n"
                          "SELECT 'MM', M.MaterialItemID, M.Seq, M.QtyFormula, M.QtyUsed, M.UnitCost,\n"
                          "M.UnitFormulaPrice, M.UnitPrice FROM MRecMtl2 M WHERE M.ReceiptID = :ReceiptID) L\n"
                          "LEFT OUTER JOIN Item I ON I.ItemID = L.MaterialItemID\n"
                          "ORDER BY L.MaterialItemID, L.TableID DESC, L.Seq");
        // The one parameter name appears in both halves of the union. The order by material ID,
        // then TableID descending, puts a material's formula ('RM') rows before its
        // further-material ('MM') rows.
        mtl.bind(":ReceiptID", r.receiptId);
        // The star expands to the union's columns followed by the joined Item columns, so the item
        // texts are found by name.
        const int itemNo = mtl.columnIndex("ItemNo"), description = mtl.columnIndex("ItemDescription");
        while (mtl.step()) {
            StoredMaterialLine line;
            line.itemNo = mtl.getText(itemNo);
            line.description = mtl.getText(description);
            line.qtyFormula = mtl.getDouble(3);
            line.qtyUsed = mtl.getDouble(4);
            line.unitCost = mtl.getMoney(5);
            line.unitFormulaPrice = mtl.getMoney(6);
            // Each amount is rounded to cents before it enters the material total.
            line.amount = mtl.getMoney(7).roundedToCents();
            usage.materialTotal += line.amount;
            usage.materials.push_back(std::move(line));
        }
        db::Statement res(db,
                          "SELECT R.Task, RS.ResourceName, RS.StandardCostHr, R.HoursUsed\n"
                          "FROM MRecRes R\nLEFT OUTER JOIN Resource RS ON RS.ResourceID = R.ResourceID\n"
                          "WHERE R.ReceiptID = :ReceiptID\nORDER BY R.Seq");
        res.bind(":ReceiptID", r.receiptId);
        while (res.step()) {
            StoredResourceLine line;
            line.task = res.getText(0);
            line.resourceName = res.getText(1);
            line.costPerHour = res.getMoney(2);
            line.hoursUsed = res.getDouble(3);
            line.amount = resourceCost(line.hoursUsed, line.costPerHour);
            usage.resourceTotal += line.amount;
            usage.resources.push_back(std::move(line));
        }
        usage.itemTotal = usage.materialTotal + usage.resourceTotal;
        // No per-unit amount when nothing was produced; otherwise it is the item total divided by
        // the quantity produced, without rounding.
        if (r.qtyMixing != 0) usage.perUnit = perUnitOf(usage.itemTotal, r.qtyMixing);
        out.push_back(std::move(usage));
    }
    return out;
}

}  // namespace manufacturing
