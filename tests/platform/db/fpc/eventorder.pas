{ Writes the order of dataset events that TBufDataset gives for a scripted sequence of
  navigation and editing steps. The dataset tests replay the same steps and compare.
  Build and run: fpc -Mdelphi eventorder.pas && ./eventorder > ../../../data/db/event_order.txt }
program eventorder;

{$mode delphi}

uses
  SysUtils, DB, BufDataset;

type
  TRecorder = class
    procedure Log(const Line: string);
    procedure BeforeOpen(DataSet: TDataSet);
    procedure AfterOpen(DataSet: TDataSet);
    procedure BeforeClose(DataSet: TDataSet);
    procedure AfterClose(DataSet: TDataSet);
    procedure BeforeInsert(DataSet: TDataSet);
    procedure AfterInsert(DataSet: TDataSet);
    procedure BeforeEdit(DataSet: TDataSet);
    procedure AfterEdit(DataSet: TDataSet);
    procedure BeforePost(DataSet: TDataSet);
    procedure AfterPost(DataSet: TDataSet);
    procedure BeforeCancel(DataSet: TDataSet);
    procedure AfterCancel(DataSet: TDataSet);
    procedure BeforeDelete(DataSet: TDataSet);
    procedure AfterDelete(DataSet: TDataSet);
    procedure BeforeScroll(DataSet: TDataSet);
    procedure AfterScroll(DataSet: TDataSet);
    procedure NewRecord(DataSet: TDataSet);
    procedure PostError(DataSet: TDataSet; E: EDatabaseError; var Action: TDataAction);
    procedure StateChange(Sender: TObject);
  end;

var
  Recorder: TRecorder;
  Data: TBufDataset;
  Source: TDataSource;

const
  StateNames: array[TDataSetState] of string = ('dsInactive', 'dsBrowse', 'dsEdit', 'dsInsert',
    'dsSetKey', 'dsCalcFields', 'dsFilter', 'dsNewValue', 'dsOldValue', 'dsCurValue', 'dsBlockRead',
    'dsInternalCalc', 'dsOpening', 'dsRefreshFields');

procedure TRecorder.Log(const Line: string);
begin
  WriteLn(Line);
end;

procedure TRecorder.BeforeOpen(DataSet: TDataSet); begin Log('BeforeOpen'); end;
procedure TRecorder.AfterOpen(DataSet: TDataSet); begin Log('AfterOpen'); end;
procedure TRecorder.BeforeClose(DataSet: TDataSet); begin Log('BeforeClose'); end;
procedure TRecorder.AfterClose(DataSet: TDataSet); begin Log('AfterClose'); end;
procedure TRecorder.BeforeInsert(DataSet: TDataSet); begin Log('BeforeInsert'); end;
procedure TRecorder.AfterInsert(DataSet: TDataSet); begin Log('AfterInsert'); end;
procedure TRecorder.BeforeEdit(DataSet: TDataSet); begin Log('BeforeEdit'); end;
procedure TRecorder.AfterEdit(DataSet: TDataSet); begin Log('AfterEdit'); end;
procedure TRecorder.BeforePost(DataSet: TDataSet); begin Log('BeforePost'); end;
procedure TRecorder.AfterPost(DataSet: TDataSet); begin Log('AfterPost'); end;
procedure TRecorder.BeforeCancel(DataSet: TDataSet); begin Log('BeforeCancel'); end;
procedure TRecorder.AfterCancel(DataSet: TDataSet); begin Log('AfterCancel'); end;
procedure TRecorder.BeforeDelete(DataSet: TDataSet); begin Log('BeforeDelete'); end;
procedure TRecorder.AfterDelete(DataSet: TDataSet); begin Log('AfterDelete'); end;
procedure TRecorder.BeforeScroll(DataSet: TDataSet); begin Log('BeforeScroll'); end;
procedure TRecorder.AfterScroll(DataSet: TDataSet);
begin
  Log('AfterScroll ' + DataSet.FieldByName('Id').AsString);
end;
procedure TRecorder.NewRecord(DataSet: TDataSet); begin Log('OnNewRecord'); end;

procedure TRecorder.PostError(DataSet: TDataSet; E: EDatabaseError; var Action: TDataAction);
begin
  Log('OnPostError');
  Action := daAbort;
end;

procedure TRecorder.StateChange(Sender: TObject);
begin
  Log('StateChange ' + StateNames[TDataSource(Sender).State]);
end;

procedure Step(const Name: string);
begin
  Recorder.Log('-- ' + Name);
end;

procedure Attach;
begin
  with Data do
  begin
    BeforeOpen := Recorder.BeforeOpen;
    AfterOpen := Recorder.AfterOpen;
    BeforeClose := Recorder.BeforeClose;
    AfterClose := Recorder.AfterClose;
    BeforeInsert := Recorder.BeforeInsert;
    AfterInsert := Recorder.AfterInsert;
    BeforeEdit := Recorder.BeforeEdit;
    AfterEdit := Recorder.AfterEdit;
    BeforePost := Recorder.BeforePost;
    AfterPost := Recorder.AfterPost;
    BeforeCancel := Recorder.BeforeCancel;
    AfterCancel := Recorder.AfterCancel;
    BeforeDelete := Recorder.BeforeDelete;
    AfterDelete := Recorder.AfterDelete;
    BeforeScroll := Recorder.BeforeScroll;
    AfterScroll := Recorder.AfterScroll;
    OnNewRecord := Recorder.NewRecord;
    OnPostError := Recorder.PostError;
  end;
  Source.OnStateChange := Recorder.StateChange;
end;

var
  I: Integer;
begin
  Recorder := TRecorder.Create;
  Data := TBufDataset.Create(nil);
  Source := TDataSource.Create(nil);
  Source.DataSet := Data;
  Data.FieldDefs.Add('Id', ftInteger, 0, False);
  Data.FieldDefs.Add('Name', ftString, 20, False);
  Data.CreateDataset;
  for I := 1 to 5 do
    Data.AppendRecord([I, 'Row ' + IntToStr(I)]);
  Data.FieldByName('Name').Required := True;
  Attach;

  Step('First'); Data.First;
  Step('Next'); Data.Next;
  Step('Last'); Data.Last;
  Step('Next at the end'); Data.Next;
  Step('Prior'); Data.Prior;
  Step('MoveBy -10'); Data.MoveBy(-10);
  Step('Edit'); Data.Edit;
  Step('Set a field'); Data.FieldByName('Name').AsString := 'Edited';
  Step('Post'); Data.Post;
  Step('Edit and cancel'); Data.Edit; Data.Cancel;
  Step('Next'); Data.Next;
  Step('Insert'); Data.Insert;
  Step('Set the fields'); Data.FieldByName('Id').AsInteger := 10; Data.FieldByName('Name').AsString := 'New';
  Step('Post'); Data.Post;
  Step('Append'); Data.Append;
  Step('Post without a required value');
  try
    Data.Post;
  except
    on E: EAbort do Recorder.Log('silent abort');
  end;
  Step('Set the fields'); Data.FieldByName('Id').AsInteger := 11; Data.FieldByName('Name').AsString := 'Last';
  Step('Post'); Data.Post;
  Step('Insert and cancel'); Data.Insert; Data.Cancel;
  Step('Delete'); Data.Delete;
  Step('Edit then scroll'); Data.Edit; Data.FieldByName('Name').AsString := 'Scrolled'; Data.Prior;
  Step('Close'); Data.Close;
  Source.Free;
  Data.Free;
  Recorder.Free;
end.
