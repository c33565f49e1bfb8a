// A grid of text cells with fixed header rows and columns.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/ui/controls.h"

namespace lx {

enum TGridOption : std::uint8_t {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
using TGridOptions = EnumSet<TGridOption, std::uint16_t>;

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;

// Cells are addressed (column, row) from 0; the fixed rows and columns come first.
class TStringGrid : public TCustomControl {
 public:
  explicit TStringGrid(TComponent* owner);

  int ColCount() const { return col_count_; }
  void SetColCount(int value);
  int RowCount() const { return row_count_; }
  void SetRowCount(int value);
  int FixedCols() const { return fixed_cols_; }
  void SetFixedCols(int value);
  int FixedRows() const { return fixed_rows_; }
  void SetFixedRows(int value);

  // Empty outside the grid.
  std::string Cells(int col, int row) const;
  // EListError outside the grid.
  void SetCells(int col, int row, const std::string& value);

  int DefaultColWidth() const { return default_col_width_; }
  void SetDefaultColWidth(int value);
  int DefaultRowHeight() const { return default_row_height_; }
  void SetDefaultRowHeight(int value);
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);

  // The current cell.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int value) { select(value, row_); }
  void SetRow(int value) { select(col_, value); }

  TGridOptions Options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TBorderStyle BorderStyle = bsSingle;

  TSelectCellEvent OnSelectCell;
  TSetEditEvent OnSetEditText;

  TControlFrame frame_kind() const override {
    return BorderStyle == bsSingle ? TControlFrame::Sunken : TControlFrame::None;
  }

  // The user clicks a cell, or edits it (with goEditing) and leaves the editor.
  void user_select_cell(int col, int row);
  void user_edit_cell(int col, int row, const std::string& value);

 protected:
  void Paint() override;

 private:
  bool select(int col, int row);

  int col_count_ = 5, row_count_ = 5, fixed_cols_ = 1, fixed_rows_ = 1;
  int default_col_width_ = 64, default_row_height_ = 24;
  std::map<int, int> col_widths_, row_heights_;
  std::map<std::pair<int, int>, std::string> cells_;
  int col_ = 1, row_ = 1;
};

}  // namespace lx
