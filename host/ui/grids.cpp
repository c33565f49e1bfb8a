/*
 * Implements a text grid control. Cells live sparsely in a map keyed by (column, row), and empty
 * text is never stored. Column widths and row heights are per-index overrides of a default. Each
 * setter keeps the counts, the fixed counts, the current cell and the stored entries consistent,
 * then reports a change and invalidates so that Paint redraws. select moves the current cell only
 * to a non-fixed cell inside the grid, and OnSelectCell may veto the move; the user_* entry points
 * go through it before clicking or editing.
 */
#include "host/ui/grids.h"

#include <algorithm>

namespace lx {

TStringGrid::TStringGrid(TComponent* owner) : TCustomControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 320, 120);
}

namespace {
// Drops the entries of a column or row map from limit on.
void trim(std::map<int, int>& m, int limit) { m.erase(m.lower_bound(limit), m.end()); }
}  // namespace

void TStringGrid::SetColCount(int value) {
  // A count below 1 becomes 1, so SetColCount(0) leaves one column.
  value = std::max(1, value);
  if (value == col_count_) return;
  col_count_ = value;
  // Shrinking drops stored cells beyond the new last column, while growing keeps every existing
  // cell.
  std::erase_if(cells_, [&](const auto& e) { return e.first.first >= col_count_; });
  trim(col_widths_, col_count_);
  // The fixed columns must stay fewer than the count, and the current column is pulled back into
  // the scrollable range. For example, shrinking to 2 columns with 3 fixed leaves 1 fixed, and
  // col_ 4 becomes clamp(4, 1, 1) = 1.
  fixed_cols_ = std::min(fixed_cols_, col_count_ - 1);
  col_ = std::clamp(col_, fixed_cols_, col_count_ - 1);
  changed(TPeerChange::Cells);
  Invalidate();
}

void TStringGrid::SetRowCount(int value) {
  value = std::max(1, value);
  if (value == row_count_) return;
  row_count_ = value;
  std::erase_if(cells_, [&](const auto& e) { return e.first.second >= row_count_; });
  trim(row_heights_, row_count_);
  fixed_rows_ = std::min(fixed_rows_, row_count_ - 1);
  row_ = std::clamp(row_, fixed_rows_, row_count_ - 1);
  changed(TPeerChange::Cells);
  Invalidate();
}

void TStringGrid::SetFixedCols(int value) {
  // This rejects any value that would leave no scrollable column. Because value < col_count_,
  // pushing col_ past the fixed columns cannot take it out of range.
  if (value < 0 || value >= col_count_) throw EInvalidOperation("Fixed column count must be less than column count");
  fixed_cols_ = value;
  col_ = std::max(col_, fixed_cols_);
  changed(TPeerChange::Cells);
  Invalidate();
}

void TStringGrid::SetFixedRows(int value) {
  if (value < 0 || value >= row_count_) throw EInvalidOperation("Fixed row count must be less than row count");
  fixed_rows_ = value;
  row_ = std::max(row_, fixed_rows_);
  changed(TPeerChange::Cells);
  Invalidate();
}

// A missing key, including any position outside the grid, reads as an empty string.
std::string TStringGrid::Cells(int col, int row) const {
  const auto it = cells_.find({col, row});
  return it == cells_.end() ? std::string() : it->second;
}

void TStringGrid::SetCells(int col, int row, const std::string& value) {
  if (col < 0 || row < 0 || col >= col_count_ || row >= row_count_)
    throw EListError("Grid index out of range (" + std::to_string(col) + ", " + std::to_string(row) + ")");
  // Storing empty text erases the entry, so the map holds only non-empty cells.
  if (value.empty())
    cells_.erase({col, row});
  else
    cells_[{col, row}] = value;
  changed(TPeerChange::Cells);
  Invalidate();
}

void TStringGrid::SetDefaultColWidth(int value) {
  default_col_width_ = std::max(0, value);
  // A new default discards every per-column override, so all columns take the new width.
  col_widths_.clear();
  changed(TPeerChange::Cells);
  Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int value) {
  default_row_height_ = std::max(0, value);
  row_heights_.clear();
  changed(TPeerChange::Cells);
  Invalidate();
}

int TStringGrid::ColWidths(int col) const {
  const auto it = col_widths_.find(col);
  return it == col_widths_.end() ? default_col_width_ : it->second;
}

void TStringGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= col_count_) throw EListError("Grid index out of range (" + std::to_string(col) + ")");
  // A negative width is stored as 0.
  col_widths_[col] = std::max(0, width);
  changed(TPeerChange::Cells);
  Invalidate();
}

int TStringGrid::RowHeights(int row) const {
  const auto it = row_heights_.find(row);
  return it == row_heights_.end() ? default_row_height_ : it->second;
}

void TStringGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= row_count_) throw EListError("Grid index out of range (" + std::to_string(row) + ")");
  row_heights_[row] = std::max(0, height);
  changed(TPeerChange::Cells);
  Invalidate();
}

bool TStringGrid::select(int col, int row) {
  // A fixed or out-of-range cell is refused before the handler is asked.
  if (col < fixed_cols_ || row < fixed_rows_ || col >= col_count_ || row >= row_count_) return false;
  bool can = true;
  // The handler vetoes by clearing can. During teardown the handler is skipped and the move is
  // allowed.
  if (OnSelectCell && !in_teardown()) OnSelectCell(this, col, row, can);
  if (!can) return false;
  col_ = col;
  row_ = row;
  changed(TPeerChange::Selection);
  Invalidate();
  return true;
}

void TStringGrid::user_select_cell(int col, int row) {
  if (!accepts_input()) return;
  // Focus is taken even if the selection is then refused, and Click fires only when select
  // succeeds.
  if (CanFocus()) SetFocus();
  if (select(col, row)) Click();
}

void TStringGrid::user_edit_cell(int col, int row, const std::string& value) {
  // Editing needs goEditing, which the default Options lack, and a cell that select accepts, so
  // fixed cells cannot be edited this way.
  if (!accepts_input() || !Options.Contains(goEditing)) return;
  if (!select(col, row)) return;
  SetCells(col, row, value);
  // The handler runs after the new value is stored.
  if (OnSetEditText && !in_teardown()) OnSetEditText(this, col, row, value);
}

void TStringGrid::Paint() {
  TCanvas& canvas = Canvas();
  int y = 0;
  // Cells are laid out from the origin with a one-pixel gap after each, and rows or columns
  // starting past the client area are skipped. With 64-pixel widths, columns start at x 0, 65 and
  // 130.
  for (int r = 0; r < row_count_ && y < ClientHeight(); ++r) {
    int x = 0;
    for (int c = 0; c < col_count_ && x < ClientWidth(); ++c) {
      const TRect cell{x, y, x + ColWidths(c), y + RowHeights(r)};
      const bool fixed = c < fixed_cols_ || r < fixed_rows_;
      // Fixed cells use the button face, the current cell the highlight colour, and other cells
      // the control's own colour.
      canvas.Brush.Color = fixed ? clBtnFace : (c == col_ && r == row_) ? clHighlight : Color();
      canvas.TextRect(cell, cell.Left + 2, cell.Top + 2, Cells(c, r));
      x += ColWidths(c) + 1;
    }
    y += RowHeights(r) + 1;
  }
}

}  // namespace lx
