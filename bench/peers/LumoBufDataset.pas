{ Free Pascal's TBufDataset on the rows of LumoDataBench: appending and posting N rows, then
  scrolling through all of them reading four fields. Prints "Baseline/<name> <nanoseconds>". }
program LumoBufDataset;

{$mode objfpc}{$H+}

uses
  SysUtils, DB, BufDataset, Linux, UnixType;

const
  Repeats = 5;
  { TBufDataset searches its change log at every post, which makes long runs of appends
    quadratic; merging it every so many rows keeps each post at its own cost. }
  ChangeLogRows = 100;

function NowNs: Int64;
var
  T: TTimeSpec;
begin
  clock_gettime(CLOCK_MONOTONIC, @T);
  Result := Int64(T.tv_sec) * 1000000000 + T.tv_nsec;
end;

function MakeData: TBufDataset;
begin
  Result := TBufDataset.Create(nil);
  Result.FieldDefs.Add('Id', ftInteger);
  Result.FieldDefs.Add('Name', ftString, 20);
  Result.FieldDefs.Add('Amount', ftFloat);
  Result.FieldDefs.Add('Day', ftDateTime);
  Result.CreateDataset;
end;

procedure Fill(Data: TBufDataset; Count: Integer);
var
  I: Integer;
  Id, Name, Amount, Day: TField;
begin
  Id := Data.FieldByName('Id');
  Name := Data.FieldByName('Name');
  Amount := Data.FieldByName('Amount');
  Day := Data.FieldByName('Day');
  for I := 0 to Count - 1 do
  begin
    Data.Append;
    Id.AsInteger := I;
    Name.AsString := 'Name ' + IntToStr(I);
    Amount.AsFloat := I * 0.5;
    Day.AsDateTime := 45000.0 + I mod 1000;
    Data.Post;
    if I mod ChangeLogRows = ChangeLogRows - 1 then Data.MergeChangeLog;
  end;
end;

{ The fastest of a few runs of appending Count rows into a new dataset. }
function AppendPostNs(Count: Integer): Int64;
var
  R: Integer;
  Start, Elapsed: Int64;
  Data: TBufDataset;
begin
  Result := High(Int64);
  for R := 1 to Repeats do
  begin
    Data := MakeData;
    Start := NowNs;
    Fill(Data, Count);
    Elapsed := NowNs - Start;
    Data.Free;
    if Elapsed < Result then Result := Elapsed;
  end;
end;

{ The fastest of a few full forward scrolls reading the four fields of every row. }
function ScrollReadNs(Count: Integer): Int64;
var
  R: Integer;
  Start, Elapsed: Int64;
  Data: TBufDataset;
  Id, Name, Amount, Day: TField;
  Sum: Double;
begin
  Data := MakeData;
  Fill(Data, Count);
  Id := Data.FieldByName('Id');
  Name := Data.FieldByName('Name');
  Amount := Data.FieldByName('Amount');
  Day := Data.FieldByName('Day');
  Result := High(Int64);
  Sum := 0;
  for R := 1 to Repeats do
  begin
    Start := NowNs;
    Data.First;
    while not Data.EOF do
    begin
      Sum := Sum + Id.AsInteger + Length(Name.AsString) + Amount.AsFloat + Day.AsDateTime;
      Data.Next;
    end;
    Elapsed := NowNs - Start;
    if Elapsed < Result then Result := Elapsed;
  end;
  if Sum < 0 then WriteLn(Sum);
  Data.Free;
end;

begin
  WriteLn('Baseline/LumoScrollReadVsBufDataset/100000 ', ScrollReadNs(100000));
  WriteLn('Baseline/LumoScrollReadVsBufDataset/1000000 ', ScrollReadNs(1000000));
  WriteLn('Baseline/LumoAppendPostVsBufDataset/100000 ', AppendPostNs(100000));
end.
