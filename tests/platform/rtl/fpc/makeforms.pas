{ Writes the form-file fixtures of tests/data/forms: binary form streams of look-alike components,
  their text form, and the binary form of a hand-written text. No property is a WideString:
  Free Pascal writes those with a tag of its own (21) that the platform uses for doubles; wide
  strings come from the hand-written text instead.
  make-fixtures.sh beside this file builds and runs it in tests/data/forms. }
program makeforms;

{$mode delphi}{$H+}

uses
  Classes, SysUtils;

type
  TFixtureKind = (fkNone, fkSmall, fkLarge);
  TFixtureOption = (foRead, foWrite, foShare);
  TFixtureOptions = set of TFixtureOption;

  TFixturePart = class(TPersistent)
  private
    FWidth: Integer;
    FCaption: string;
  published
    property Width: Integer read FWidth write FWidth default 0;
    property Caption: string read FCaption write FCaption;
  end;

  TFixtureItem = class(TCollectionItem)
  private
    FTitle: string;
    FValue: Integer;
  published
    property Title: string read FTitle write FTitle;
    property Value: Integer read FValue write FValue default 0;
  end;

  TFixtureInner = class(TComponent)
  private
    FDepth: Integer;
  published
    property Depth: Integer read FDepth write FDepth default 0;
  end;

  { The root and its children share one class; the root lists the components it owns as its
    children, as a data module does. }
  TFixtureComponent = class(TComponent)
  private
    FCount: Integer;
    FSmall: ShortInt;
    FBig: Int64;
    FRatio: Double;
    FTitle: string;
    FActive: Boolean;
    FKind: TFixtureKind;
    FOptions: TFixtureOptions;
    FLetter: AnsiChar;
    FPart: TFixturePart;
    FInner: TFixtureInner;
    FItems: TCollection;
    FLink: TComponent;
    FOnChange: TNotifyEvent;
    FLines: TStrings;
    FStorage: TBytes;
    procedure ReadLines(Reader: TReader);
    procedure WriteLines(Writer: TWriter);
    procedure ReadStorage(Stream: TStream);
    procedure WriteStorage(Stream: TStream);
  protected
    procedure DefineProperties(Filer: TFiler); override;
    procedure GetChildren(Proc: TGetChildProc; Root: TComponent); override;
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    property Lines: TStrings read FLines;
    property Storage: TBytes read FStorage write FStorage;
  published
    procedure HandleChange(Sender: TObject);
    property Count: Integer read FCount write FCount default 0;
    property Small: ShortInt read FSmall write FSmall default 0;
    property Big: Int64 read FBig write FBig;
    property Ratio: Double read FRatio write FRatio;
    property Title: string read FTitle write FTitle;
    property Active: Boolean read FActive write FActive default True;
    property Kind: TFixtureKind read FKind write FKind default fkNone;
    property Options: TFixtureOptions read FOptions write FOptions default [];
    property Letter: AnsiChar read FLetter write FLetter default 'a';
    property Part: TFixturePart read FPart write FPart;
    property Inner: TFixtureInner read FInner;
    property Items: TCollection read FItems write FItems;
    property Link: TComponent read FLink write FLink;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
  end;

constructor TFixtureComponent.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FActive := True;
  FLetter := 'a';
  FPart := TFixturePart.Create;
  FInner := TFixtureInner.Create(Self);
  FInner.Name := 'Inner';
  FInner.SetSubComponent(True);
  FItems := TCollection.Create(TFixtureItem);
  FLines := TStringList.Create;
end;

destructor TFixtureComponent.Destroy;
begin
  FLines.Free;
  FItems.Free;
  FPart.Free;
  inherited Destroy;
end;

procedure TFixtureComponent.HandleChange(Sender: TObject);
begin
end;

procedure TFixtureComponent.ReadLines(Reader: TReader);
begin
  Reader.ReadListBegin;
  FLines.Clear;
  while not Reader.EndOfList do
    FLines.Add(Reader.ReadString);
  Reader.ReadListEnd;
end;

procedure TFixtureComponent.WriteLines(Writer: TWriter);
var
  I: Integer;
begin
  Writer.WriteListBegin;
  for I := 0 to FLines.Count - 1 do
    Writer.WriteString(FLines[I]);
  Writer.WriteListEnd;
end;

procedure TFixtureComponent.ReadStorage(Stream: TStream);
begin
  SetLength(FStorage, Stream.Size - Stream.Position);
  if Length(FStorage) > 0 then
    Stream.ReadBuffer(FStorage[0], Length(FStorage));
end;

procedure TFixtureComponent.WriteStorage(Stream: TStream);
begin
  if Length(FStorage) > 0 then
    Stream.WriteBuffer(FStorage[0], Length(FStorage));
end;

procedure TFixtureComponent.DefineProperties(Filer: TFiler);
begin
  inherited DefineProperties(Filer);
  Filer.DefineProperty('Strings', ReadLines, WriteLines, FLines.Count > 0);
  Filer.DefineBinaryProperty('Storage', ReadStorage, WriteStorage, Length(FStorage) > 0);
end;

procedure TFixtureComponent.GetChildren(Proc: TGetChildProc; Root: TComponent);
var
  I: Integer;
begin
  for I := 0 to ComponentCount - 1 do
    if not (csSubComponent in Components[I].ComponentStyle) then
      Proc(Components[I]);
end;

procedure SaveStream(Stream: TStream; const FileName: string);
begin
  Stream.Position := 0;
  with TFileStream.Create(FileName, fmCreate) do
    try
      CopyFrom(Stream, 0);
    finally
      Free;
    end;
end;

{ Writes Root as <Name>.bin and its text form as <Name>.txt. }
procedure WriteForm(Root: TComponent; const Name: string);
var
  Binary, Text: TMemoryStream;
begin
  Binary := TMemoryStream.Create;
  Text := TMemoryStream.Create;
  try
    Binary.WriteComponent(Root);
    SaveStream(Binary, Name + '.bin');
    Binary.Position := 0;
    ObjectBinaryToText(Binary, Text);
    SaveStream(Text, Name + '.txt');
  finally
    Text.Free;
    Binary.Free;
  end;
end;

{ Converts the hand-written <Name>.txt into <Name>.bin. }
procedure ConvertText(const Name: string);
var
  Text, Binary: TMemoryStream;
begin
  Text := TMemoryStream.Create;
  Binary := TMemoryStream.Create;
  try
    Text.LoadFromFile(Name + '.txt');
    ObjectTextToBinary(Text, Binary);
    SaveStream(Binary, Name + '.bin');
  finally
    Binary.Free;
    Text.Free;
  end;
end;

function FullyConfigured: TFixtureComponent;
const
  StorageBlock: array[0..13] of Byte = ($0A, 0, 0, 0, $61, $2C, $62, $0D, $0A, $31, $2C, $32, $0D, $0A);
var
  First, Second: TFixtureComponent;
  Item: TFixtureItem;
  Bytes: TBytes;
begin
  Result := TFixtureComponent.Create(nil);
  Result.Name := 'Root';
  Result.Count := 100000;
  Result.Small := -5;
  Result.Big := 5000000000;
  Result.Ratio := 2.5;
  Result.Title := 'It''s a title';
  Result.Active := False;
  Result.Kind := fkLarge;
  Result.Options := [foRead, foShare];
  Result.Letter := 'z';
  Result.Part.Width := 300;
  Result.Part.Caption := 'part';
  Result.Inner.Depth := 3;
  Item := Result.Items.Add as TFixtureItem;
  Item.Title := 'one';
  Item.Value := 1;
  Item := Result.Items.Add as TFixtureItem;
  Item.Title := 'two';
  Result.OnChange := Result.HandleChange;
  Result.Lines.Add('a,b');
  Result.Lines.Add('1,2');
  SetLength(Bytes, Length(StorageBlock));
  Move(StorageBlock[0], Bytes[0], Length(StorageBlock));
  Result.Storage := Bytes;

  First := TFixtureComponent.Create(Result);
  First.Name := 'First';
  First.Count := -200;
  First.Title := StringOfChar('x', 300);
  Second := TFixtureComponent.Create(Result);
  Second.Name := 'Second';
  Second.Count := 40000;
  Second.Ratio := -0.125;
  First.Link := Second;
  Result.Link := First;
end;

var
  Root: TComponent;
begin
  RegisterClasses([TFixtureComponent, TFixtureInner]);
  Root := FullyConfigured;
  try
    WriteForm(Root, 'components');
  finally
    Root.Free;
  end;
  Root := TFixtureComponent.Create(nil);
  try
    Root.Name := 'Plain';
    WriteForm(Root, 'defaults');
  finally
    Root.Free;
  end;
  ConvertText('syntax');
end.
