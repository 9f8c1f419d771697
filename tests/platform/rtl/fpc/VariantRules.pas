{ Prints how Free Pascal's variants unit compares, combines and converts the cases that
  VariantTest.cpp checks. Run: fpc -l- -v0 VariantRules.pas && ./VariantRules }
{$mode delphi}
program VariantRules;

uses SysUtils, Variants;

function Outcome(Op: Integer; const A, B: Variant): Char;
var R: Boolean;
begin
  try
    case Op of
      0: R := A = B;
      1: R := A <> B;
      2: R := A < B;
    else
      R := A > B;
    end;
    if R then Result := 'T' else Result := 'F';
  except
    on EVariantError do Result := 'X';
  end;
end;

procedure Compare(const Name: string; const A, B: Variant);
var Op: Integer; S: string;
begin
  S := '';
  for Op := 0 to 3 do S := S + Outcome(Op, A, B);
  WriteLn(Name, ' ', S);
end;

procedure Show(const Name: string; const V: Variant);
begin
  WriteLn(Name, ' ', VarTypeAsText(VarType(V)), ' "', VarToStr(V), '"');
end;

procedure Convert(const Name: string; const V: Variant);
var I: Integer;
begin
  try
    I := V;
    WriteLn(Name, ' ', I);
  except
    on E: Exception do WriteLn(Name, ' ', E.ClassName);
  end;
end;

begin
  WriteLn('-- comparisons: =, <>, <, >');
  Compare('Empty,0', Unassigned, 0);
  Compare('Empty,Empty', Unassigned, Unassigned);
  Compare('Empty,Null', Unassigned, Null);
  Compare('Null,Null', Null, Null);
  Compare('Null,1', Null, 1);
  Compare('1,Null', 1, Null);
  Compare('5,True', 5, True);
  Compare('True,''True''', True, 'True');
  Compare('''10'',9', '10', 9);
  Compare('''10'',''9''', '10', '9');
  Compare('''a'',''A''', 'a', 'A');
  Compare('1.5,1', 1.5, 1);
  Compare('Currency 1.5,1.5', Currency(1.5), 1.5);
  NullEqualityRule := ncrStrict; Compare('strict: Null,Null', Null, Null);
  NullEqualityRule := ncrError; Compare('error: Null,1', Null, 1);
  NullEqualityRule := ncrLoose;
  NullMagnitudeRule := ncrError; Compare('magnitude error: Null,1', Null, 1);
  NullMagnitudeRule := ncrStrict; Compare('magnitude strict: Null,1', Null, 1);
  NullMagnitudeRule := ncrLoose;

  WriteLn('-- arithmetic');
  Show('''a''+Null', 'a' + Null);
  Show('Null+''a''', Null + 'a');
  Show('''a''+Empty', 'a' + Unassigned);
  Show('Empty+1', Unassigned + 1);
  Show('''a''+''b''', 'a' + 'b');
  Show('''1''+2', Variant('1') + 2);
  Show('1+2', Variant(1) + 2);
  Show('MaxInt+1', Variant(MaxInt) + 1);
  Show('1/2', Variant(1) / 2);
  Show('True+1', Variant(True) + 1);
  Show('Currency+1', Variant(Currency(1.5)) + 1);
  Show('Currency/2', Variant(Currency(1.5)) / 2);
  Show('Date-Date', VarFromDateTime(2) - VarFromDateTime(1));
  Show('Date+1', VarFromDateTime(2) + 1);

  WriteLn('-- conversions');
  Convert('Integer(True)', True);
  Convert('Integer(2.5)', 2.5);
  Convert('Integer(3.5)', 3.5);
  Convert('Integer(''1.5'')', '1.5');
  Convert('Integer(Null)', Null);
  Show('VarAsType(300,varByte)', VarAsType(300, varByte));
  Show('VarAsType(''-1'',varBoolean)', VarAsType('-1', varBoolean));
  Show('VarAsType(True,varString)', VarAsType(True, varString));
  WriteLn('VarSameValue(Empty,Null) ', VarSameValue(Unassigned, Null));
  WriteLn('VarSameValue(Empty,0) ', VarSameValue(Unassigned, 0));
  WriteLn('VarSameValue(1,''1'') ', VarSameValue(1, '1'));
end.
