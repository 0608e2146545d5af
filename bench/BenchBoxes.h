// The benchmarks' package: a designed container with 100 owned components
// and its stored layout, the same container built in plain code, and the
// registry operations, reached by the benchmark program through the
// package's exported entry points (see BenchEntries.h).
#pragma once

#include "Boxes.h"
#include "ExtCtrls.h"
#include "ImgList.h"
#include "Menus.h"
#include "StdCtrls.h"

// Eight panels, each holding three labels, three edits, two check boxes and
// a button (80 controls), then ten timers, five popup menus and five image
// lists (20 non-visual components).
class TBenchBox : public TBox {
  DECLARE_CLASS(TBenchBox, TBox)
 public:
  TPanel* Panel1 = nullptr; TPanel* Panel2 = nullptr; TPanel* Panel3 = nullptr; TPanel* Panel4 = nullptr;
  TPanel* Panel5 = nullptr; TPanel* Panel6 = nullptr; TPanel* Panel7 = nullptr; TPanel* Panel8 = nullptr;
  TLabel* Label1 = nullptr; TLabel* Label2 = nullptr; TLabel* Label3 = nullptr; TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr; TLabel* Label6 = nullptr; TLabel* Label7 = nullptr; TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr; TLabel* Label10 = nullptr; TLabel* Label11 = nullptr; TLabel* Label12 = nullptr;
  TLabel* Label13 = nullptr; TLabel* Label14 = nullptr; TLabel* Label15 = nullptr; TLabel* Label16 = nullptr;
  TLabel* Label17 = nullptr; TLabel* Label18 = nullptr; TLabel* Label19 = nullptr; TLabel* Label20 = nullptr;
  TLabel* Label21 = nullptr; TLabel* Label22 = nullptr; TLabel* Label23 = nullptr; TLabel* Label24 = nullptr;
  TEdit* Edit1 = nullptr; TEdit* Edit2 = nullptr; TEdit* Edit3 = nullptr; TEdit* Edit4 = nullptr; TEdit* Edit5
  = nullptr; TEdit* Edit6 = nullptr; TEdit* Edit7 = nullptr; TEdit* Edit8 = nullptr; TEdit* Edit9 = nullptr;
  TEdit* Edit10 = nullptr; TEdit* Edit11 = nullptr; TEdit* Edit12 = nullptr; TEdit* Edit13 = nullptr; TEdit*
  Edit14 = nullptr; TEdit* Edit15 = nullptr; TEdit* Edit16 = nullptr; TEdit* Edit17 = nullptr; TEdit* Edit18 =
  nullptr; TEdit* Edit19 = nullptr; TEdit* Edit20 = nullptr; TEdit* Edit21 = nullptr; TEdit* Edit22 = nullptr;
  TEdit* Edit23 = nullptr; TEdit* Edit24 = nullptr;
  TCheckBox* CheckBox1 = nullptr; TCheckBox* CheckBox2 = nullptr; TCheckBox* CheckBox3 = nullptr; TCheckBox*
  CheckBox4 = nullptr; TCheckBox* CheckBox5 = nullptr; TCheckBox* CheckBox6 = nullptr; TCheckBox* CheckBox7 =
  nullptr; TCheckBox* CheckBox8 = nullptr; TCheckBox* CheckBox9 = nullptr; TCheckBox* CheckBox10 = nullptr;
  TCheckBox* CheckBox11 = nullptr; TCheckBox* CheckBox12 = nullptr; TCheckBox* CheckBox13 = nullptr;
  TCheckBox* CheckBox14 = nullptr; TCheckBox* CheckBox15 = nullptr; TCheckBox* CheckBox16 = nullptr;
  TButton* Button1 = nullptr; TButton* Button2 = nullptr; TButton* Button3 = nullptr; TButton* Button4 =
  nullptr; TButton* Button5 = nullptr; TButton* Button6 = nullptr; TButton* Button7 = nullptr; TButton*
  Button8 = nullptr;
  TTimer* Timer1 = nullptr; TTimer* Timer2 = nullptr; TTimer* Timer3 = nullptr; TTimer* Timer4 = nullptr;
  TTimer* Timer5 = nullptr; TTimer* Timer6 = nullptr; TTimer* Timer7 = nullptr; TTimer* Timer8 = nullptr;
  TTimer* Timer9 = nullptr; TTimer* Timer10 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr; TPopupMenu* PopupMenu2 = nullptr; TPopupMenu* PopupMenu3 = nullptr;
  TPopupMenu* PopupMenu4 = nullptr; TPopupMenu* PopupMenu5 = nullptr;
  TImageList* ImageList1 = nullptr; TImageList* ImageList2 = nullptr; TImageList* ImageList3 = nullptr;
  TImageList* ImageList4 = nullptr; TImageList* ImageList5 = nullptr;

  int CreateCalls = 0;
  void BoxCreate(TObject* sender);
};
