{ Free Pascal's TBufDataset on the rows of bench/BenchRows.h: scrolling its own rows reading four
  fields, appending and posting, sorting by IndexFieldNames on a string and on an integer key,
  Locate of the last row, and writing and reading the engine's packet text.
  Usage: BufDatasetPeer FOLDER ROWS... Prints "<Operation>/<rows>/BufDataset <nanoseconds>", one
  wall-clock run of each. }
program BufDatasetPeer;

{$mode objfpc}{$H+}

uses
  SysUtils, Classes, DB, BufDataset, Unix, Linux, UnixType;

const
  { TBufDataset searches its change log at every post, which makes long runs of appends
    quadratic; merging it every so many rows keeps each post at its own cost. }
  ChangeLogRows = 100;

type
  TKeys = array of Integer;

function NowNs: Int64;
var
  T: TTimeSpec;
begin
  clock_gettime(CLOCK_MONOTONIC, @T);
  Result := Int64(T.tv_sec) * 1000000000 + T.tv_nsec;
end;

procedure Report(const Operation: string; Count: Integer; Ns: Int64);
begin
  WriteLn(Operation, '/', Count, '/BufDataset ', Ns);
  Flush(Output);
end;

{ The keys 0..Count-1 in the benchmark's shuffled order. }
function ShuffledKeys(Count: Integer): TKeys;
var
  I, J, T: Integer;
  Seed: QWord;
begin
  SetLength(Result, Count);
  for I := 0 to Count - 1 do Result[I] := I;
  Seed := 88172645463325252;
  for I := Count - 1 downto 1 do
  begin
    Seed := Seed xor (Seed shl 13);
    Seed := Seed xor (Seed shr 7);
    Seed := Seed xor (Seed shl 17);
    J := Seed mod QWord(I + 1);
    T := Result[I]; Result[I] := Result[J]; Result[J] := T;
  end;
end;

function EmptyRows: TBufDataset;
begin
  Result := TBufDataset.Create(nil);
  Result.FieldDefs.Add('Id', ftInteger);
  Result.FieldDefs.Add('Name', ftString, 20);
  Result.FieldDefs.Add('Amount', ftFloat);
  Result.FieldDefs.Add('BirthDate', ftDate);
  Result.CreateDataset;
end;

procedure Fill(Data: TBufDataset; const Keys: TKeys);
var
  I, Key: Integer;
  Id, Name, Amount, BirthDate: TField;
begin
  Id := Data.Fields[0];
  Name := Data.Fields[1];
  Amount := Data.Fields[2];
  BirthDate := Data.Fields[3];
  for I := 0 to High(Keys) do
  begin
    Key := Keys[I];
    Data.Append;
    Id.AsInteger := Key;
    Name.AsString := 'Name' + IntToStr(Key);
    Amount.AsFloat := Double(Key mod 100000) / Double(100);  { a bare 100.0 would divide in Single }
    BirthDate.AsDateTime := EncodeDate(1950, 1, 1) + Key mod 20000;
    Data.Post;
    if I mod ChangeLogRows = ChangeLogRows - 1 then Data.MergeChangeLog;
  end;
end;

function FilledRows(const Keys: TKeys): TBufDataset;
begin
  Result := EmptyRows;
  Fill(Result, Keys);
  Result.MergeChangeLog;
end;

procedure MeasureScrollRead(Data: TBufDataset; Count: Integer);
var
  Start: Int64;
  Id, Name, Amount, BirthDate: TField;
  Sum: Double;
begin
  Id := Data.Fields[0];
  Name := Data.Fields[1];
  Amount := Data.Fields[2];
  BirthDate := Data.Fields[3];
  Sum := 0;
  Start := NowNs;
  Data.First;
  while not Data.EOF do
  begin
    Sum := Sum + Id.AsInteger + Length(Name.AsString) + Amount.AsFloat + BirthDate.AsDateTime;
    Data.Next;
  end;
  Report('ScrollRead', Count, NowNs - Start);
  if Sum < 0 then WriteLn(Sum);
end;

procedure MeasureAppendPost(const Keys: TKeys);
var
  Start: Int64;
  Data: TBufDataset;
begin
  Data := EmptyRows;
  try
    Start := NowNs;
    Fill(Data, Keys);
    Report('AppendPost', Length(Keys), NowNs - Start);
  finally
    Data.Free;
  end;
end;

procedure MeasureSort(Data: TBufDataset; const Operation, FieldName: string; Count: Integer);
var
  Start: Int64;
begin
  Start := NowNs;
  Data.IndexFieldNames := FieldName;
  Report(Operation, Count, NowNs - Start);
  Data.IndexFieldNames := '';
end;

procedure MeasureLocate(Data: TBufDataset; LastId, Count: Integer);
var
  Start: Int64;
begin
  Data.First;
  Start := NowNs;
  if not Data.Locate('Id', LastId, []) then Halt(1);
  Report('LocateLastRow', Count, NowNs - Start);
end;

{ A value as the packet text writes it: quoted when it holds the delimiter or begins with a quote. }
function PacketValue(const Value: string): string;
begin
  if (Pos(',', Value) = 0) and ((Value = '') or (Value[1] <> '"')) then Exit(Value);
  Result := AnsiQuotedStr(Value, '"');
end;

{ The engine's packet text: a header line, then Id, Name, Amount with up to 15 significant digits
  and the date as yyyy-mm-dd, lines ending in CR LF, flushed to the disk. }
procedure MeasureSave(Data: TBufDataset; const Path: string; Count: Integer);
var
  Start: Int64;
  Lines: TStringList;
  Stream: TFileStream;
begin
  Lines := TStringList.Create;
  try
    Start := NowNs;
    Lines.LineBreak := #13#10;
    Lines.Capacity := Count + 1;
    Lines.Add('Id,Name,Amount,BirthDate');
    Data.First;
    while not Data.EOF do
    begin
      Lines.Add(IntToStr(Data.Fields[0].AsInteger) + ',' + PacketValue(Data.Fields[1].AsString) + ',' +
        FloatToStr(Data.Fields[2].AsFloat) + ',' + FormatDateTime('yyyy-mm-dd', Data.Fields[3].AsDateTime));
      Data.Next;
    end;
    Stream := TFileStream.Create(Path, fmCreate);
    try
      Lines.SaveToStream(Stream);
      FpFsync(Stream.Handle);  { flushed to the disk, as the engine saves a packet file }
    finally
      Stream.Free;
    end;
    Report('SaveToFile', Count, NowNs - Start);
  finally
    Lines.Free;
  end;
end;

{ Reads the text back into an empty dataset, each value through its field's text conversion. }
procedure MeasureLoad(const Path: string; Count: Integer);
var
  Start: Int64;
  Lines: TStringList;
  Data: TBufDataset;
  Line: string;
  K, I, From, Stop: Integer;
begin
  Lines := TStringList.Create;
  Data := EmptyRows;
  try
    Start := NowNs;
    Lines.LoadFromFile(Path);
    for K := 1 to Lines.Count - 1 do
    begin
      Line := Lines[K];
      Data.Append;
      From := 1;
      for I := 0 to Data.Fields.Count - 1 do
      begin
        Stop := From;
        while (Stop <= Length(Line)) and (Line[Stop] <> ',') do Inc(Stop);
        Data.Fields[I].AsString := Copy(Line, From, Stop - From);
        From := Stop + 1;
      end;
      Data.Post;
      if K mod ChangeLogRows = 0 then Data.MergeChangeLog;
    end;
    Report('LoadFromFile', Count, NowNs - Start);
    if Data.RecordCount <> Count then Halt(1);
  finally
    Data.Free;
    Lines.Free;
  end;
end;

procedure Measure(Count: Integer; const Folder: string);
var
  Keys: TKeys;
  Data: TBufDataset;
  Path: string;
begin
  Keys := ShuffledKeys(Count);
  Path := Folder + '/bufdataset-' + IntToStr(Count) + '.csv';
  Data := FilledRows(Keys);
  try
    MeasureScrollRead(Data, Count);
    MeasureSort(Data, 'SortByStringKey', 'Name', Count);
    MeasureSort(Data, 'SortByIntegerKey', 'Id', Count);
    MeasureLocate(Data, Keys[Count - 1], Count);
    MeasureSave(Data, Path, Count);
  finally
    Data.Free;
  end;
  MeasureLoad(Path, Count);
  MeasureAppendPost(Keys);
end;

var
  A: Integer;
begin
  DefaultFormatSettings.DecimalSeparator := '.';
  DefaultFormatSettings.DateSeparator := '-';
  DefaultFormatSettings.ShortDateFormat := 'yyyy-mm-dd';
  for A := 2 to ParamCount do Measure(StrToInt(ParamStr(A)), ParamStr(1));
end.
