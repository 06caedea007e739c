/*
 * Checks DatasetModel as the link between a query over all voucher lines and a QTableView. Columns
 * are added per field with caption and width, and cells show the field's display format. The model
 * keeps the view's current row and the dataset's current row in step both ways, and edits made
 * through setData are written to the dataset. The fixture orders the lines by JVID and Seq, so row
 * 1 is voucher 1's second line, and attaches the view before each test.
 */
#include <QTableView>

#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/services/Prompter.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/db/DatasetFixture.h"

using db::Money;
using dataset_testing::CompanyFixture;

namespace {

class DatasetModelTest : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        ui::setNumberSeparators({});
        lines = std::make_unique<db::Query>(
            *db, QStringList{"SELECT JVID, Seq, GLAccountID, GLAmount", "FROM JVDet", "", "ORDER BY JVID, Seq"});
        // MoneyFormat puts negatives in parentheses and shows a third decimal only when it is not
        // zero, e.g. 1234.5678 shows as "1,234.568".
        lines->declareField("GLAmount").setDisplayFormat(ui::MoneyFormat);
        lines->open();
        model = std::make_unique<ui::DatasetModel>(*lines);
        model->addColumn("JVID", "No.", 40);
        model->addColumn("GLAmount", "Jumlah", 90);
        // Attaching the view is what applies the column widths given to addColumn and ties the
        // view's current index to the dataset.
        model->attachView(&view);
    }

    QString cell(int row, int col, int role = Qt::DisplayRole)
    {
        return model->data(model->index(row, col), role).toString();
    }

    std::unique_ptr<db::Query> lines;
    std::unique_ptr<ui::DatasetModel> model;
    QTableView view;
};

TEST_F(DatasetModelTest, ShowsFormattedMoneyWithCaptionsAndWidths)
{
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Jumlah");
    EXPECT_EQ(view.columnWidth(1), 90);
    EXPECT_EQ(cell(0, 1), "150.00");
    EXPECT_EQ(cell(1, 1), "(150.00)");
    EXPECT_EQ(cell(2, 1), "1,234.568");
    EXPECT_EQ(cell(3, 1), "(1,234.568)");
    // EditRole gives the unformatted value for editing; UserRole gives the Money itself.
    EXPECT_EQ(cell(2, 1, Qt::EditRole), "1234.5678");
    EXPECT_EQ(model->data(model->index(1, 1), Qt::UserRole).value<Money>(), Money::fromUnits(-150));
    EXPECT_TRUE(model->data(model->index(1, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
}

TEST_F(DatasetModelTest, TheViewAndTheDatasetShareTheCurrentRow)
{
    // Moving the dataset to line (2,2), the fourth row, moves the view to row 3.
    ASSERT_TRUE(lines->locate("JVID;Seq", {2, 2}));
    EXPECT_EQ(view.currentIndex().row(), 3);
    view.setCurrentIndex(model->index(1, 1));
    EXPECT_EQ(lines->currentRow(), 1);
    EXPECT_EQ(lines->asMoney("GLAmount"), Money::fromUnits(-150));

    // New rows, removed rows and a refresh keep the grid in step.
    lines->append();
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(view.currentIndex().row(), 4);
    lines->cancel();
    EXPECT_EQ(model->rowCount(), 4);
    // Raw 70000 is 7.00, because money is kept in ten-thousandths. Sorted as (1,3), it comes in at
    // row 2 and pushes the current line (2,1) from row 2 to row 3, and the view follows.
    otherUser()->exec("INSERT INTO JVDet (JVID, Seq, GLAccountID, GLAmount) VALUES (1, 3, 2, 70000)");
    lines->locate("JVID;Seq", {2, 1});
    lines->refresh();
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(cell(2, 1), "7.00");
}

TEST_F(DatasetModelTest, EditingACellWritesTheDatasetAndAFailedMoveIsReported)
{
    // setData moves the dataset to the cell's row before editing it. "-99.5" is stored as raw
    // -995000.
    ASSERT_TRUE(model->setData(model->index(1, 1), "-99.5"));
    EXPECT_EQ(lines->currentRow(), 1);
    EXPECT_EQ(lines->state(), db::DatasetState::Edit);
    EXPECT_EQ(cell(1, 1), "(99.50)");
    lines->post();
    EXPECT_EQ(scalar("SELECT GLAmount FROM JVDet WHERE JVID = 1 AND Seq = 2"), -995000);

    std::vector<std::string> errors;
    // onError receives both refused text and failed moves; "abc" makes setData return false and
    // counts as one error.
    model->onError = [&](const std::exception& e) { errors.push_back(e.what()); };
    EXPECT_FALSE(model->setData(model->index(0, 1), "abc"));
    ASSERT_EQ(errors.size(), 1u);

    // Leaving a row whose post fails keeps the dataset and the view on that row.
    lines->beforePost += [](db::Dataset&) { throw std::runtime_error("Jumlah belum dimasukkan."); };
    lines->edit();
    lines->setValue("GLAmount", Money::fromUnits(1));
    // Moving the view to row 3 first posts row 0. beforePost throws, so the move is refused, the
    // error is reported, and both the view and the dataset stay on row 0 in Edit.
    view.setCurrentIndex(model->index(3, 1));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors.back(), "Jumlah belum dimasukkan.");
    EXPECT_EQ(lines->currentRow(), 0);
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(lines->state(), db::DatasetState::Edit);
}

}  // namespace
