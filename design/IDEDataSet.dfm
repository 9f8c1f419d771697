object LumoAssignDataForm: TLumoAssignDataForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'DataSet Assign'
  ClientHeight = 191
  ClientWidth = 254
  Color = clBtnFace
  ParentFont = True
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object GroupBox: TGroupBox
    Left = 9
    Top = 3
    Width = 235
    Height = 143
    Caption = ' Assign Data From '
    TabOrder = 0
    object DataList: TListBox
      Left = 8
      Top = 19
      Width = 218
      Height = 115
      Enabled = False
      ItemHeight = 13
      Sorted = True
      TabOrder = 0
      OnDblClick = DataListDblClick
      OnKeyPress = DataListKeyPress
    end
  end
  object OKButton: TButton
    Left = 11
    Top = 153
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    Enabled = False
    ModalResult = 1
    TabOrder = 1
    OnClick = OKButtonClick
  end
  object CancelButton: TButton
    Left = 90
    Top = 153
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
  object HelpButton: TButton
    Left = 169
    Top = 153
    Width = 75
    Height = 25
    Caption = 'Help'
    TabOrder = 3
    OnClick = HelpButtonClick
  end
end
