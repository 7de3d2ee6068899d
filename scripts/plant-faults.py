#!/usr/bin/env python3
"""Plants faults in a scratch copy of the sources, one at a time, and runs the
check that should notice each: a check is trusted once it has failed on the
fault it is for.  Run by hand (it builds test programs: allow an hour for all):

    scripts/plant-faults.py                 # every plant
    scripts/plant-faults.py --only listado  # the plants whose name holds the text ("a|b": either)
    scripts/plant-faults.py --list          # the plants, without running them

    scripts/plant-faults.py --stale         # the snippets not found once, without building

The copy is the committed HEAD (git archive) in a temporary folder, or in
--dir DIR, which is kept and reused: only the files HEAD changed are written
again, so its build recompiles only what they and a plant touch.  Builds use
--jobs, or TALVEX_JOBS, or every core.  Each plant replaces one exact snippet
of one file; a snippet that is no longer there once, word for word, is
reported as stale, so a plant cannot pass by missing its target.  Before the
plants, each check is run on the unplanted copy: one that fails there proves
nothing, and its plants are reported as unsound.  A plant may give its check
more variables (env), such as TALVEX_PROBE_FORMAS to probe only the forms it
touches.  Exit code 0 when every plant is caught, 1 otherwise.
"""
import argparse
import io
import os
import subprocess
import sys
import tarfile
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# name, file, snippet, planted text, test program, gtest filter; env: more
# variables for the check (TALVEX_PROBE_FORMAS narrows the form prober to the
# forms the plant touches, so that its group runs in seconds).
PLANTS = [
    # --- listings and printouts (the printout checker) ---
    dict(
        name="listado por nombre en orden de codigo (clientes y proveedores)",
        file="src/listings/masters/Listado_Fichero_Terceros.cpp",
        old="TablaTmp.SetIndexFieldNames(kOrdenCampos.value(p.Orden, kOrdenCampos[0]));",
        new="TablaTmp.SetIndexFieldNames(kOrdenCampos[0]);",
        target="test_cuadre",
        filter="CuadreListados.Maestros",
    ),
    dict(
        name="listado por nombre en orden de codigo (maestro simple)",
        file="src/listings/masters/Listado_Fichero_Simples.cpp",
        old="TablaTmp.SetIndexFieldNames(kOrdenCamposSimples.value(p.Orden, kOrdenCamposSimples[0]));",
        new="TablaTmp.SetIndexFieldNames(kOrdenCamposSimples[0]);",
        target="test_cuadre",
        filter="CuadreListados.Maestros",
    ),
    dict(
        name="listado por nombre en orden de codigo (vidrios)",
        file="src/listings/catalogo/Listado_Fichero_Vidrios.cpp",
        old="Listados::Ordena(TablaTmp, kOrdenCampos.value(p.Orden, kOrdenCampos[0]), nullptr,",
        new="Listados::Ordena(TablaTmp, kOrdenCampos[0], nullptr,",
        target="test_cuadre",
        filter="CuadreListados.Catalogo",
    ),
    dict(
        name="pie del listado de un diario que no es la suma de su columna",
        file="src/listings/journals/Listado_Diario_Presupuestos_Informe.cpp",
        old='v.Set(QStringLiteral("TotImporte"), double(estado->Importe) / 100.0);',
        new='v.Set(QStringLiteral("TotImporte"), double(estado->Importe) / 100.0 + 0.01);',
        target="test_cuadre",
        filter="CuadreDiarios.Listados",
    ),
    dict(
        name="banda mas alta que una pagina cortada (el informe no la parte)",
        file="src/report/ReportEngine.cpp",
        old="if (!FInPageFrame && !cards && Splits(height)) {",
        new="if (false && !FInPageFrame && !cards && Splits(height)) {",
        target="test_report",
        filter="Bandas/ReportSplit.*:ReportSplitSolid.*",
    ),
    # --- the form prober ---
    dict(
        name="dialogo de acabado de un maestro quitado de la tabla del sondeo",
        file="tests/shell/FormasDelPrograma.h",
        old='        {"Fichero_Paneles_Edit_EditAcabado_Form",\n'
            '         Menu("Menu_Fic_Paneles"),\n'
            '         {{QStringLiteral("Fichero_Paneles_Form"), Boton("Button_Edit")},\n'
            '          {QStringLiteral("Fichero_Paneles_Edit_Form"), [](TForm& f) {\n'
            '               EditaOAnyade(f, "Grid", "Grid_Button_Edit", "Grid_Button_Add");\n'
            '           }}}},\n',
        new="",
        target="test_shell",
        filter="FormProbe.EveryFormOfTheProgramIsInTheTableOrSaysWhyNot",
    ),
    dict(
        name="decimal tecleado en una caja de enteros redondeado en silencio (LeeEntero)",
        file="src/structure_editor/contents/EstructuraEditor_Campos.cpp",
        old="    long long v = 0;\n"
            "    if (!General::Str_ReadInteger(Texto, v))\n"
            "        return std::nullopt;\n"
            "    return v;\n",
        new="    double v = 0;\n"
            "    if (!General::Str_ReadNumber(Texto, v))\n"
            "        return std::nullopt;\n"
            "    return std::llround(v);\n",
        target="test_shell",
        filter="FormProbe.StructureEditorDialogs",
        env={"TALVEX_PROBE_FORMAS": "^DiarioPresupuestos_Edit_LineaEstructura_Disenyo(Eto|Cota)_Form$"},
    ),
    dict(
        name="rechazo en silencio al guardar una ficha que no se guarda como se abre",
        file="src/masters_common/Fichero_Edit.cpp",
        old="    General::Control_RefuseIf(EdCodigo, General::Str_IsBlank(codigo),\n"
            "                              General::Motivo_Vacio(General::Control_Label(EdCodigo)));\n",
        new="    General::Control_AbortIf(EdCodigo, General::Str_IsBlank(codigo));\n",
        target="test_shell",
        filter="FormProbe.MasterRecordForms",
        env={"TALVEX_PROBE_FORMAS": "^Fichero_MaterialesLibres_Edit_Form$"},
    ),
    dict(
        name="caja que toma hasta el maximo y cuyo Guardar rechaza por encima de la mitad",
        file="src/masters_common/Fichero_Edit.cpp",
        old="    if (v < r.Min || v > r.Max) {\n"
            "        General::Control_Refuse(control,\n"
            "                                General::Motivo_FueraDeRango(General::Control_Label(control), r.Min, r.Max, f->Decimals()));\n",
        new="    if (v < r.Min || v > r.Max / 2) {\n"
            "        General::Control_Refuse(control,\n"
            "                                General::Motivo_FueraDeRango(General::Control_Label(control), r.Min, r.Max / 2, f->Decimals()));\n",
        target="test_shell",
        filter="FormProbe.MasterRecordForms",
        env={"TALVEX_PROBE_FORMAS": "^Fichero_Proveedores_Edit_Form$"},
    ),
    dict(
        name="caja de numero un caracter mas corta que el texto agrupado de su rango",
        file="src/controls/runtime/General_Labels.cpp",
        old="e->setMaxLength(std::max(e->maxLength(), NumberBoxLength(min, max, decimals)));",
        new="e->setMaxLength(NumberBoxLength(min, max, decimals) - 2);",
        target="test_shell",
        filter="FormProbe.DocumentEditorAndJournalDialogs",
        env={"TALVEX_PROBE_FORMAS": "^DiarioPresupuestos_Edit_EditCondicionProveedor_Form$"},
    ),
    dict(
        name="caracter fuera de Windows-1252 guardado como ? en silencio (comprobaciones del campo quitadas)",
        file="src/platform/db/ApolloTable.cpp",
        old="    if (bad >= 0)\n        throw noAdmite(field, s, bad);\n",
        new="    static_cast<void>(bad);\n",
        also=[("src/platform/xbase/Table_Fields.cpp",
               "        if (!ok)\n"
               "            throw talvex::EMessageAbort(QStringLiteral(\"%1: el texto del campo %2 tiene caracteres que no se pueden guardar\").arg(path_, f.name));\n",
               "")],
        target="test_shell",
        filter="FormProbe.MasterRecordForms",
        env={"TALVEX_PROBE_FORMAS": "^Fichero_Series_Edit_Form$"},
    ),
    dict(
        name="caracter fuera de Windows-1252 en las opciones (comprobacion de la caja quitada)",
        file="src/shell/Opciones_Programa.cpp",
        old="    if (const QString motivo = General::Motivo_NoAdmite(General::Control_Label(e), texto); !motivo.isEmpty())\n"
            "        General::Control_Error(e, motivo);\n",
        new="",
        target="test_shell",
        filter="FormProbe.OptionsAndOtherForms",
        env={"TALVEX_PROBE_FORMAS": "^Opciones_Programa_Form$"},
    ),
    dict(
        name="texto uno mas largo que su columna aceptado y cortado en silencio",
        file="src/controls/inputs/MyDbEdit.cpp",
        old="return field && field->DataType() == db::ftString && field->Size() > 0 ? field->Size() : 0;",
        new="return field && field->DataType() == db::ftString && field->Size() > 0 ? field->Size() + 1 : 0;",
        also=[("src/platform/db/DataSet.cpp",
               "            if (length > field.Size())\n"
               "                throw Errors::TooLong(field.DisplayLabel(), field.Size(), int(length));\n",
               "")],
        target="test_shell",
        filter="FormProbe.MasterRecordForms",
        env={"TALVEX_PROBE_FORMAS": "^Fichero_Series_Edit_Form$"},
    ),
    dict(
        name="parametros de cobro de un material libre nuevo guardados como 0",
        file="src/masters_business/articulos/Fichero_MaterialesLibres.cpp",
        old="            if (!(aplican.*p.Aplica) && f->AsFloat() != 0)\n",
        new="            if (f->AsFloat() != 0)\n",
        target="test_shell",
        filter="FormProbe.MasterRecordForms",
        env={"TALVEX_PROBE_FORMAS": "^Fichero_MaterialesLibres_Edit_Form$"},
    ),
    dict(
        name="coste oculto por un permiso escrito como 0 al guardar la ficha",
        file="src/masters_common/Fichero_Edit.cpp",
        old="    Codigo_OnValidate(Sender->FieldByName(kCodigo));\n"
            "    Nombre_OnValidate(Sender->FieldByName(FMaestro.CampoNombre));\n",
        new="    Codigo_OnValidate(Sender->FieldByName(kCodigo));\n"
            "    Nombre_OnValidate(Sender->FieldByName(FMaestro.CampoNombre));\n"
            "    if (db::TField* coste = Sender->FindField(QStringLiteral(\"COSTEUNIT\"));\n"
            "        coste && !Global::Permiso(MaestroFormas::kPermisoCostes))\n"
            "        coste->SetAsFloat(0);\n",
        target="test_shell",
        filter="FormProbe.SinDerechosMaestros",
        env={"TALVEX_PROBE_FORMAS": "^Fichero_Conceptos_Edit_Form$"},
    ),
    dict(
        name="copia de un presupuesto hecha con la version propuesta y no la tecleada",
        file="src/journal/dialogs/DiarioPresupuestos_Copiar.cpp",
        old="    FParametros.AVersion = FDiario == dd_Presupuestos ? int(version) : 0;\n",
        new="    FParametros.AVersion = FDiario == dd_Presupuestos ? FParametros.AVersionPropuesta : 0;\n",
        target="test_shell",
        filter="FormProbe.DocumentEditorAndJournalDialogs",
        env={"TALVEX_PROBE_FORMAS": "^DiarioPresupuestos_Copiar_Form$"},
    ),
    dict(
        name="cambio de acabados que deja una linea con el acabado que tenia",
        file="src/documents/Documento_Calcular.cpp",
        old="        if (FCambiarAcabados)\n            calcularPonAcabados(*L, FAcabados);\n",
        new="        if (FCambiarAcabados && i == 1)\n            calcularPonAcabados(*L, FAcabados);\n",
        target="test_shell",
        filter="FormProbe.DocumentEditorAndJournalDialogs",
        env={"TALVEX_PROBE_FORMAS": "^DiarioPresupuestos_ChangeColor_Form$"},
    ),
    dict(
        name="descripcion de una cota perdida al guardar",
        file="src/structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Reglas.cpp",
        old="    v.Descripcion = P.Descripcion;\n",
        new="",
        target="test_shell",
        filter="FormProbe.StructureEditorDialogs",
        env={"TALVEX_PROBE_FORMAS": "^DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form$"},
    ),
    dict(
        name="medida de un material anadido guardada como 0",
        file="src/structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra.cpp",
        old="    General::ControlAValor_Double(EdMedida1, p.Medida1, 3, 0);\n",
        new="    p.Medida1 = 0;\n",
        target="test_shell",
        filter="FormProbe.StructureEditorDialogs",
        env={"TALVEX_PROBE_FORMAS": "^DiarioPresupuestos_Edit_EditMaterialExtra_Form$"},
    ),
    # --- scans over the sources ---
    dict(
        name="forma con sus comprobaciones apagadas tras un error (guarda quitada)",
        file="src/journal/dialogs/DiarioPresupuestos_Facturar_Form.cpp",
        old="            const QScopedValueRollback<bool> sinValidar(FValidar, false);\n"
            "            for (; !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next()) {\n",
        new="            const bool valida = FValidar;\n"
            "            FValidar = false;\n"
            "            static_cast<void>(valida);\n"
            "            for (; !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next()) {\n",
        target="test_platform_db",
        filter="ControlsOff.EveryPlaceOfTheProgramUsesAGuard",
    ),
    dict(
        name="entero por exceso de un cociente de decimales",
        file="src/structure/Estructura_Medidas.cpp",
        old="const int n = General::Float_DivCeil(span, f.Perfil_Fraile_Anc);",
        new="const int n = int(std::ceil(span / f.Perfil_Fraile_Anc));",
        target="test_foundation",
        filter="GeneralNumbersScan.*",
    ),
    # --- the program's own tests ---
    dict(
        name="dialogo de la descripcion de la linea que escribe tras cerrarse",
        file="src/journal/dialogs/DiarioPresupuestos_Edit_Linea_Descripcion.cpp",
        old="    if (EdDescripcio->isReadOnly() || EdDescripcio->toPlainText() == FMostrado)\n        return true;\n",
        new="    if (EdDescripcio)\n        return true;\n",
        target="test_journal",
        filter="Cadena.TheDescriptionDialogKeepsWhatItCannotStoreAndLeavesItUnchanged",
    ),
    dict(
        name="ahorro de la oferta calculado del texto redondeado a 3 decimales",
        file="src/journal/editor/DiarioPresupuestos_Edit_Lineas_Reglas.cpp",
        old="        return std::pair{t, v};",
        new="        return std::pair{t, General::Float_Round(v, 3)};",
        target="test_journal",
        filter="LineasReglas.OfferSavingFromThePricesNotTheirRoundedTexts",
    ),
    dict(
        name="suma de longitudes de la optimizacion en 32 bits",
        file="src/documents/Datos_Optimizacion.cpp",
        old="    FTotMedida += qint64(Barra.Medida) * Barra.Unidades;",
        new="    FTotMedida = int(FTotMedida + qint64(Barra.Medida) * Barra.Unidades);",
        target="test_documents",
        filter="OptimizacionTest.TotalLengthsBeyondIntAreKeptWholeAndStored",
    ),
    dict(
        name="NaN leido del blob del presupuesto aceptado",
        file="src/structure/Estructura_Blob_Versiones.cpp",
        old="        blobFalla(!CatalogoBlobs::RealValido(r));\n        return r;",
        new="        return r;",
        target="test_structure",
        filter="EstructuraBlob.UnCosteQueNoEsUnNumeroRechazaElBlob",
    ),
    dict(
        name="codigo de accesorio cambiado mientras un blob lo nombra",
        file="src/masters_common/Maestro_Usos.cpp",
        old='                        {nullptr, "", kSinTag, true, "Accesorios de perfiles", &accesoriosDePerfiles},\n',
        new="",
        target="test_masters_common",
        filter="Operaciones.AnAccessoryKeptInABlobRefusesItsChangeOfCodeAndItsDelete",
    ),
    dict(
        name="codigo nombrado en los materiales anadidos de una linea sin buscar",
        file="src/masters_common/Maestro_Usos.cpp",
        old="            if (puedeNombrar(materiales, trozo)) {",
        new="            if (false && puedeNombrar(materiales, trozo)) {",
        target="test_masters_common",
        filter="Maestro_Usos.ACodeNamedInAStoredBlobRefusesItsChangeOfCodeAndItsDelete",
    ),
    dict(
        name="codigo con caracteres que el XML escapa buscado por sus bytes enteros",
        file="src/masters_common/Maestro_Usos.cpp",
        old="    QByteArray mejor, actual;\n",
        new="    return codigo.toLatin1();\n    QByteArray mejor, actual;\n",
        target="test_masters_common",
        filter="Maestro_Usos.ACodeTheXmlEscapesIsFoundInTheBlobs",
    ),
    dict(
        name="material anadido contado sin mirar su clase de articulo",
        file="src/documents/Documento_Materiales.cpp",
        old="        return i.MaterialExtraTipo == Tipo;",
        new="        return Tipo != dmetUnknow;",
        target="test_masters_common",
        filter="Maestro_Usos.ABlobNamesACodeOnlyAsTheArticleItHolds",
    ),
    dict(
        name="texto demasiado largo de un documento nombrado por su columna",
        file="src/documents/Documento_Columnas.cpp",
        old="            throw EMessageAbort(General::Motivo_Largo(nombre, f->Size()));",
        new="            (void)nombre;",
        target="test_documents",
        filter="DocumentoLineaTest.EveryTextThatDoesNotFitIsToldByWhatTheUserSees",
    ),
    dict(
        name="codigo buscado en minusculas en un selector de maestros",
        file="src/store/Global_Lookups.cpp",
        old="if (const QString mayusculas = General::Str_Upper(tecleado);",
        new="if (const QString mayusculas = tecleado;",
        target="test_store",
        filter="Lookups.ACodeTypedInSmallLettersIsTheStoredCode",
    ),
    dict(
        name="estado escrito de una lectura hecha antes de la espera",
        file="src/documents/DiarioPresupuestos_Servido.cpp",
        old="        const Documento::TRetenidoSuelto suelto(Previo, clave);\n"
            "        try {\n"
            "            Global::Diario_EditReintentando(cab);\n"
            "        } catch (const db::ERecordChanged&) {\n"
            "            // Deleted while this workstation waited for it: nothing to mark.\n"
            "            if (!GeneralApollo::Apollo_Busca(cab, kNum, clave)) {\n"
            "                Lineas(clave);\n"
            "                continue;\n"
            "            }\n"
            "            Global::Diario_EditReintentando(cab);\n"
            "        }\n"
            "        try {\n"
            "            Lineas(clave);\n"
            "            const TDatosDocumentoEstado antes = estado(cab);\n"
            "            const TDatosDocumentoEstado nuevo = EstadoEncadenado(antes, Servido(clave));\n",
        new="        const Documento::TRetenidoSuelto suelto(Previo, clave);\n"
            "        Lineas(clave);\n"
            "        const TDatosDocumentoEstado antes = estado(cab);\n"
            "        const TDatosDocumentoEstado nuevo = EstadoEncadenado(antes, Servido(clave));\n"
            "        try {\n"
            "            Global::Diario_EditReintentando(cab);\n"
            "        } catch (const db::ERecordChanged&) {\n"
            "            if (!GeneralApollo::Apollo_Busca(cab, kNum, clave))\n"
            "                continue;\n"
            "            Global::Diario_EditReintentando(cab);\n"
            "        }\n"
            "        try {\n",
        target="test_journal",
        filter="DosPuestosCadena.ASourcesStateIsWorkedOutFromItsLinesOnceItsHeaderIsHeld",
    ),
    dict(
        name="cantidades servidas escritas antes de tener la cabecera de su origen",
        file="src/documents/DiarioPresupuestos_Servido.cpp",
        old="        const Documento::TRetenidoSuelto suelto(Previo, clave);\n"
            "        try {\n"
            "            Global::Diario_EditReintentando(cab);\n",
        new="        const Documento::TRetenidoSuelto suelto(Previo, clave);\n"
            "        Lineas(clave);\n"
            "        const auto Lineas = [](const QString&) {};\n"
            "        try {\n"
            "            Global::Diario_EditReintentando(cab);\n",
        target="test_journal",
        filter="DosPuestosCadena.AnOrderDeletedWhileItsQuoteIsOpenInTheEditorGivesItsQuantitiesBack",
    ),
    dict(
        name="dos F8 sobre un presupuesto servidos los dos",
        file="src/documents/FacturarProceso.cpp",
        old="if (const std::vector<TDatos_DiarioSeleccion_Quitado> quitado = FSel.QuitaTomado(); !quitado.empty()) {",
        new="if (const std::vector<TDatos_DiarioSeleccion_Quitado> quitado{}; !quitado.empty()) {",
        target="test_journal",
        filter="DosPuestosCadena.TwoF8OnOneDocumentTakeOffWhatTheOtherPassedOnAndSayIt",
    ),
    dict(
        name="dos F8 sobre un presupuesto servidos los dos (el arnés de dos puestos)",
        file="src/documents/FacturarProceso.cpp",
        old="if (const std::vector<TDatos_DiarioSeleccion_Quitado> quitado = FSel.QuitaTomado(); !quitado.empty()) {",
        new="if (const std::vector<TDatos_DiarioSeleccion_Quitado> quitado{}; !quitado.empty()) {",
        target="test_journal",
        filter="PuestoCaido.NothingADeadOrStoppedWorkstationLeavesIsTakenByTheOther",
        env={"TALVEX_PUESTO_CAIDO_OP": "F8 de un presupuesto"},
    ),
    dict(
        name="salir sin guardar suelta la cabecera antes de devolver sus líneas",
        file="src/journal/editor/DiarioPresupuestos_Edit_Cabecera.cpp",
        old="    FCambios.reset();\n"
            "    if (editando(t))\n"
            "        t->Cancel();\n",
        new="    if (editando(t))\n"
            "        t->Cancel();\n"
            "    FCambios.reset();\n",
        target="test_journal",
        filter="DosPuestosCadena.LeavingTheEditorWithoutSavingPutsItsLinesBackBeforeLettingTheDocumentGo",
    ),
    dict(
        name="albarán sin calcular tras elegirlo pasado en F8",
        file="src/documents/FacturarProceso.cpp",
        old="        FacturarProceso_Comprobar(FSel, nivel, mensaje);\n"
            "        if (nivel >= 2)\n",
        new="        FacturarProceso_Comprobar(FSel, nivel, mensaje);\n"
            "        if (nivel >= 3)\n",
        target="test_journal",
        filter="DosPuestosCadena.ADeliveryNoteLeftUncalculatedAfterItWasChosenIsRefusedAtTheOk",
    ),
    dict(
        name="tabla de un registro creada dos veces (sin turno en su primer alta)",
        file="src/catalogue/perfiles/Datos_Perfil.cpp",
        old="            turnoAlta.emplace(&t, nombre);\n"
            "            t.First();\n"
            "            if (!t.Eof())\n"
            "                turnoAlta.reset();\n",
        new="",
        target="test_catalogue",
        filter="DatosPerfilTest.TwoWorkstationsSavingIntoTheEmptyTableStoreOneRecord",
    ),
    dict(
        name="caja oculta por un permiso que aun alimenta el guardado",
        file="src/journal/dialogs/DiarioPresupuestos_Edit_EditCondicionProveedor.cpp",
        old="    if (!dato1)\n        EdDato1->clear();\n",
        new="",
        target="test_journal",
        filter="Detalles.WithoutTheCostsRightNoPriceIsStoredFromAHiddenBox",
    ),
    # --- figures: written as read back, and never cut to another ---
    dict(
        name="lista de conceptos escrita con una cifra que su lector rechaza",
        file="src/documents/Documento_Conceptos.cpp",
        old="k->AddAttribute_Double(kConUnidades, CatalogoBlobs::Real(i.Unidades), -1);",
        new="k->AddAttribute_Double(kConUnidades, i.Unidades, -1);",
        target="test_documents",
        filter="BlobsIdaYVuelta.*",
    ),
    dict(
        name="cifra del informe mas ancha que su celda cortada por el borde",
        file="src/report/ReportEngine.cpp",
        old="if (s.Text && ancho(*s.Text) > width + 0.01 && cifra.match(text.trimmed()).hasMatch()) {",
        new="if (false) {",
        target="test_printouts",
        filter="UsoInternoPagina.UnPorcentajeQueNoCabeNiAlMinimoSaleConMarcas",
    ),
    dict(
        name="cifra de una celda de la ventana cortada por su borde",
        file="src/controls/runtime/General_Labels.cpp",
        old="if (figure.isEmpty() || fm.horizontalAdvance(figure) <= room) {",
        new="if (true) {",
        target="test_journal",
        filter="Detalles.AFigureWiderThanItsBreakdownCellShowsMarksAndItsWholeFigureInTheTip",
    ),
    dict(
        name="ventana a la mayor escala con sus botones fuera de la pantalla",
        file="src/controls/runtime/General_FormScale.cpp",
        old="? std::min(0.8, double(state().zoomDenominator) / state().zoomNumerator)",
        new="? 0.8",
        target="test_shell",
        filter="FormFit.EveryFormAtTheLargestScaleOffered",
    ),
]


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def copy_sources(dest):
    """The committed HEAD in Dest: a file whose text differs (or is missing)
    is written, the others are left with their times, so that a build kept
    there recompiles only what changed since."""
    os.makedirs(dest, exist_ok=True)
    archive = subprocess.run(["git", "-C", TOP, "archive", "HEAD"], stdout=subprocess.PIPE, check=True).stdout
    written = 0
    with tarfile.open(fileobj=io.BytesIO(archive)) as tar:
        for m in tar.getmembers():
            path = os.path.join(dest, m.name)
            if m.isdir():
                os.makedirs(path, exist_ok=True)
                continue
            if not m.isfile():
                continue
            data = tar.extractfile(m).read()
            if os.path.exists(path):
                with open(path, "rb") as f:
                    if f.read() == data:
                        continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            os.chmod(path, m.mode)
            written += 1
    return written


def build_env(src):
    env = dict(os.environ)
    env["CCACHE_BASEDIR"] = src
    env["CCACHE_SLOPPINESS"] = "pch_defines,time_macros,include_file_mtime,include_file_ctime"
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def build(src, target, env, jobs):
    b = os.path.join(src, "build")
    if not os.path.exists(os.path.join(b, "build.ninja")):
        r = run(["cmake", "-S", src, "-B", b, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DTALVEX_BUILD_BENCH=OFF"], env=env)
        if r.returncode:
            return False, r.stdout[-2000:]
    r = run(["cmake", "--build", b, "-j", str(jobs), "--target", target], env=env)
    return r.returncode == 0, r.stdout[-2000:]


def check(src, plant, env, timeout):
    exe = os.path.join(src, "build", "bin", plant["target"])
    env = dict(env, **plant.get("env", {}))
    try:
        r = run([exe, "--gtest_filter=" + plant["filter"]], env=env, cwd=os.path.join(src, "build"),
                timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, "time limit"
    if "[==========] 0 tests" in r.stdout or "[==========]" not in r.stdout:
        return None, "no test ran"
    return r.returncode == 0, first_findings(r.stdout)


def first_findings(out):
    """The first words of each failure: the line after gtest's "Failure" (its
    "Value of", "Expected" and "Actual" lines skipped), or a finding."""
    found = []
    lines = out.splitlines()
    for i, l in enumerate(lines):
        if "Failure" in l:
            said = []
            for n in lines[i + 1:i + 12]:
                t = n.strip()
                if not t or t == "Failed" or t.startswith(("Value of", "Actual", "Expected", "Which is",
                                                          "Google Test trace")):
                    continue
                said.append(t)
                # "6 hallazgos:": the first of them with it.
                if not t.endswith(":"):
                    break
            if said:
                found.append(" ".join(said))
        elif "hallazgo" in l.lower():
            found.append(l.strip())
        if len(found) >= 2:
            break
    return " / ".join(found)


def edits(plant):
    """A plant's snippets: its own, then those of "also" (a fault some
    checks on the way would refuse is planted together with their removal)."""
    return [(plant["file"], plant["old"], plant["new"])] + [tuple(e) for e in plant.get("also", [])]


def key(plant):
    """A check as it runs: its program, its filter and its variables."""
    return (plant["target"], plant["filter"], tuple(sorted(plant.get("env", {}).items())))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", default="")
    ap.add_argument("--target", default="", help="only the plants checked by this test program")
    ap.add_argument("--skip-target", default="", help="not the plants checked by this test program")
    ap.add_argument("--dir", default="")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--stale", action="store_true",
                    help="only say which snippets are not in the checked-out sources once")
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("TALVEX_JOBS", "0")) or os.cpu_count() or 2)
    ap.add_argument("--timeout", type=int, default=1800)
    a = ap.parse_args()
    plants = [p for p in PLANTS
              if any(o.lower() in p["name"].lower() for o in a.only.split("|"))
              and (not a.target or p["target"] == a.target)
              and p["target"] != a.skip_target]
    if a.list:
        for p in plants:
            print(f'{p["name"]}: {p["file"]} -> {p["target"]} {p["filter"]}')
        return 0
    if not plants:
        print("plant-faults: no plant matches", file=sys.stderr)
        return 2
    if a.stale:
        stale = 0
        for p in plants:
            for file, old, _ in edits(p):
                with open(os.path.join(TOP, file), encoding="utf-8") as f:
                    n = f.read().count(old)
                if n != 1:
                    stale += 1
                    print(f'STALE ({n} times): {p["name"]}: {file}')
        print(f"{len(plants) - stale} of {len(plants)} snippets found once")
        return 1 if stale else 0
    src = a.dir or tempfile.mkdtemp(prefix="talvex-plant-")
    print(f"{copy_sources(src)} files of HEAD written into {src}", flush=True)
    env = build_env(src)

    # Every check must pass on the copy as committed, or a plant proves nothing.
    # A check that fails there has its plants left out (reported, not run).
    unsound = {}
    for k in sorted({key(p) for p in plants}):
        start = time.time()
        ok, out = build(src, k[0], env, a.jobs)
        if not ok:
            print(f"{k[0]} does not build unplanted:\n{out}")
            return 1
        passed, why = check(src, dict(target=k[0], filter=k[1], env=dict(k[2])), env, a.timeout)
        if passed is not True:
            unsound[k] = why
            print(f"unplanted: {k[0]} {k[1]} {dict(k[2]) or ''} FAILS ({why[:300]}): its plants are left out",
                  flush=True)
        else:
            print(f"unplanted: {k[0]} {k[1]} {dict(k[2]) or ''} passes ({time.time() - start:.0f} s)", flush=True)

    rows = []
    for p in plants:
        if key(p) in unsound:
            rows.append((p["name"], "UNSOUND", "its check fails unplanted: " + unsound[key(p)]))
            continue
        # The plant's snippets, each in its file as committed.
        originals = {}
        for file, old, _ in edits(p):
            path = os.path.join(src, file)
            if path not in originals:
                with open(path, encoding="utf-8") as f:
                    originals[path] = f.read()
        if any(originals[os.path.join(src, file)].count(old) != 1 for file, old, _ in edits(p)):
            rows.append((p["name"], "STALE", "a snippet is not in its file once"))
            continue
        start = time.time()
        planted = dict(originals)
        for file, old, new in edits(p):
            path = os.path.join(src, file)
            planted[path] = planted[path].replace(old, new)
        for path, text in planted.items():
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        try:
            ok, out = build(src, p["target"], env, a.jobs)
            if not ok:
                rows.append((p["name"], "NO BUILD", out.strip().splitlines()[-1] if out.strip() else ""))
                continue
            passed, why = check(src, p, env, a.timeout)
            verdict = "caught" if passed is False else ("MISSED" if passed else "TIMEOUT")
            rows.append((p["name"], verdict, f"{time.time() - start:.0f} s; {why}"))
            print(f'{p["name"]}: {verdict} ({time.time() - start:.0f} s) {why[:300]}', flush=True)
        finally:
            for path, text in originals.items():
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    width = max(len(r[0]) for r in rows)
    for name, verdict, why in rows:
        print(f"{name:<{width}}  {verdict:<8}  {why[:200]}")
    caught = sum(1 for r in rows if r[1] == "caught")
    print(f"{caught} of {len(rows)} plants caught; the copy is in {src}")
    return 0 if caught == len(rows) else 1


if __name__ == "__main__":
    sys.exit(main())
