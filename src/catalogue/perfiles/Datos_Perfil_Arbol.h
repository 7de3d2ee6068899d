#pragma once
// The tree models of the profile editor's rule and point views: one node per
// use and sub-use, under it (points only) one node per case, and one node
// per item, each node holding a copy of the item it stands for. The model
// owns the nodes; the view rebuilds them through its AlActualizarArbol hook
// (after a load, a clear, a paste), and the editing commands keep them in
// step item by item.
//
// The model keeps the selection the commands work on. A widget shows it:
// it forwards the user's current-node changes to SetSeleccion and its keys
// to Tecla, and mirrors SeleccionPedida (with its own signals blocked).
#include "catalogue/perfiles/Datos_Perfil_Textos.h"
#include "foundation/general/General_Types.h"

#include <QAbstractItemModel>
#include <QColor>

#include <functional>
#include <memory>
#include <vector>

namespace talvex {

// The use and sub-use of the first use of the profile being edited, for a
// new item with nothing selected; false (nothing changed) when it has none.
bool PrimeraUtilizacionDelPerfil(Datos::TDatosPerfil_Utilizacion& Utilizacion, QString& Subutilizacion);

class TArbolPerfilModelo : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Rol {
        // Bool: a line that opens its group (drawn without the dotted rule above it).
        RolPrimeraDeGrupo = Qt::UserRole + 1,
        // Int: 0 group, 1 case (points) or item, 2 point.
        RolNivel,
        // Int: image index of the node.
        RolImagen,
        // QColor: background and text of the node when selected.
        RolFondoSeleccion,
        RolTextoSeleccion,
        // String: the line text, all columns joined with " | ".
        RolTextoLinea,
        // Header, Int: width of a column in widths of the letter "w".
        RolAnchoW,
    };
    using QAbstractItemModel::QAbstractItemModel;

    bool TreeViewReadOnly() const { return FReadOnly; }
    void SetTreeViewReadOnly(bool Value);
    // Background of the tree: button face in show mode, window otherwise.
    QColor Color() const;

    int TreeViewSelectedItem() const { return FSelectedItem; }

    // Keys of the tree (no Shift, Ctrl or Alt): Esc asks to close the form,
    // Insert adds, Delete deletes, Enter edits, space shows, "*" marks where
    // the tree marks. True when the key is consumed.
    bool Tecla(int Key, Qt::KeyboardModifiers Modificadores);
    void DobleClic() { DoOperationShow(); }

    virtual void DoOperationAdd() = 0;
    virtual void DoOperationEdit() = 0;
    virtual void DoOperationShow() = 0;
    virtual void DoOperationDelete() = 0;
    virtual void DoOperationMark() {}
    virtual bool Marca() const { return false; }
    // Selection handling for the node at Index (none when invalid).
    virtual void SetSeleccion(const QModelIndex& Index) = 0;

signals:
    // The model selected this node (after a rebuild or a command).
    void SeleccionPedida(const QModelIndex& Index);
    // Esc on the tree: close the form that holds it with cancel.
    void CierrePedido();
    void ColorCambiado(const QColor& Color);

protected:
    bool FReadOnly = false;
    int FSelectedItem = -1;
};

template <class Item> struct TNodoArbolPerfil {
    TNodoArbolPerfil* Parent = nullptr;
    std::vector<std::unique_ptr<TNodoArbolPerfil>> Childs;
    int Nivel = 0;
    // Group: its use and sub-use; case: also its case; item: the whole copy.
    Item Info{};
};

// The part of a tree model that depends on the view's item type.
template <class Vista> class TArbolPerfil : public TArbolPerfilModelo {
public:
    using Item = typename Vista::Item;
    using Nodo = TNodoArbolPerfil<Item>;
    using TOnEdit = std::function<bool(General::TRecordEditDeleteMode EditDeleteMode, Item& Params)>;
    using TOnChangeSel = std::function<void(int NumItem)>;

    TArbolPerfil(Vista* V, int Niveles, int Columnas, QObject* Parent)
        : TArbolPerfilModelo(Parent), FVista(V), FNiveles(Niveles), FColumnas(Columnas)
    {
        if (FVista)
            FVista->AlActualizarArbol = [this] { UpdateChildsAndTree(); };
    }
    ~TArbolPerfil() override
    {
        if (FVista)
            FVista->AlActualizarArbol = nullptr;
    }

    Vista* GetVista() const { return FVista; }
    TOnEdit TreeViewOnEdit;
    void SetTreeViewOnChangeSel(TOnChangeSel Value)
    {
        FOnChangeSel = std::move(Value);
        SetSeleccion(QModelIndex());
    }

    int ChildsCount() const { return int(FChilds.size()); }
    const Nodo* Childs(int I) const { return I >= 0 && I < ChildsCount() ? FChilds[size_t(I)].get() : nullptr; }
    const Nodo* TreeViewSelectedChild(int Nivel) const { return Nivel >= 0 && Nivel < 3 ? FSel[Nivel] : nullptr; }

    // Rebuilds every node from the view's items and selects the first node.
    void UpdateChildsAndTree()
    {
        Construye();
        SeleccionInicial(true);
    }

    // The nodes of item NumItem from the group down; nil where not found.
    const Nodo* ItemToChild(int NumItem, int Nivel) const
    {
        const Item* it = FVista ? FVista->Items(NumItem) : nullptr;
        if (!it)
            return nullptr;
        const Nodo* n = nullptr;
        const auto* lista = &FChilds;
        for (int nivel = 0; nivel <= Nivel && nivel < FNiveles; ++nivel) {
            n = nullptr;
            for (const auto& c : *lista)
                if (ComparaNivel(nivel, c->Info, *it) == 0) {
                    n = c.get();
                    break;
                }
            if (!n)
                return nullptr;
            lista = &n->Childs;
        }
        return n;
    }
    QModelIndex IndexOf(const Nodo* N) const { return N ? createIndex(FilaDe(N), 0, const_cast<Nodo*>(N)) : QModelIndex(); }
    // Index of the node's item in the view; -1 for groups, cases and lost items.
    int NumItemSubset(const Nodo* N) const { return N && N->Nivel == FNiveles - 1 ? IndiceEnVista(N->Info) : -1; }

    // ---- QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        const auto& lista = parent.isValid() ? NodoDe(parent)->Childs : FChilds;
        if (row < 0 || column < 0 || column >= FColumnas || row >= int(lista.size()) ||
            (parent.isValid() && parent.column() != 0))
            return {};
        return createIndex(row, column, lista[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        const Nodo* p = NodoDe(child)->Parent;
        return p ? createIndex(FilaDe(p), 0, const_cast<Nodo*>(p)) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (!parent.isValid())
            return ChildsCount();
        return parent.column() == 0 ? int(NodoDe(parent)->Childs.size()) : 0;
    }
    int columnCount(const QModelIndex& = {}) const override { return FColumnas; }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (NodoDe(index)->Nivel == FNiveles - 1)
            f |= Qt::ItemNeverHasChildren;
        return f;
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid())
            return {};
        const Nodo* n = NodoDe(index);
        const bool hoja = n->Nivel == FNiveles - 1;
        switch (role) {
        case Qt::DisplayRole:
            if (!hoja)
                return index.column() == 0 ? TextoNodo(*n) : QString();
            return Columnas(n->Info).value(index.column());
        case RolTextoLinea:
            return hoja ? Datos_Perfil_Textos::Une(Columnas(n->Info)) : TextoNodo(*n);
        case Qt::BackgroundRole:
            return Color();
        case Qt::ForegroundRole:
            return ColorTexto(*n, index.column(), false);
        case RolTextoSeleccion:
            return ColorTexto(*n, index.column(), true);
        case RolFondoSeleccion:
            return hoja ? QColor(0, 0, 255) : QColor(176, 170, 255);
        case RolPrimeraDeGrupo:
            return !hoja || FilaDe(n) == 0;
        case RolNivel:
            return n->Nivel;
        case RolImagen:
            return Imagen(*n);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == RolAnchoW && section >= 0 && section < FColumnas)
            return AnchoW(section);
        return {};
    }

    void SetSeleccion(const QModelIndex& Index) override
    {
        const Nodo* n = Index.isValid() ? NodoDe(Index) : nullptr;
        FSel[0] = FSel[1] = FSel[2] = nullptr;
        for (const Nodo* m = n; m; m = m->Parent)
            FSel[m->Nivel] = m;
        FSelectedItem = NumItemSubset(n);
        if (FOnChangeSel)
            FOnChangeSel(FSelectedItem);
    }

    // ---- the editing commands
    void DoOperationAdd() override { Anadir(nullptr); }
    void DoOperationEdit() override
    {
        Item p;
        Nodo* hoja = HojaSeleccionada(p);
        if (!hoja || FReadOnly || !TreeViewOnEdit)
            return;
        const Item original = p;
        if (!TreeViewOnEdit(General::redm_Edit, p))
            return;
        Prepara(p);
        const Nodo* resultado = hoja;
        if (MismaClaveDeEdicion(p, original)) {
            const int num = IndiceEnVista(original);
            if (!ReemplazaEnSitio(num, p))
                return;
            hoja->Info = *FVista->Items(num);
            const QModelIndex i = IndexOf(hoja);
            emit dataChanged(i, i.siblingAtColumn(FColumnas - 1));
        } else {
            resultado = AnadeConNodos(p, true);
            if (!resultado)
                return;
            if (!(ComparaNivel(FNiveles - 1, resultado->Info, original) == 0)) {
                Borra(original);
                Quita(hoja);
            }
        }
        Selecciona(resultado);
    }
    void DoOperationShow() override
    {
        Item p;
        if (HojaSeleccionada(p) && TreeViewOnEdit)
            TreeViewOnEdit(General::redm_Show, p);
    }
    void DoOperationDelete() override
    {
        Item p;
        Nodo* hoja = HojaSeleccionada(p);
        const Item seleccionado = p;
        if (!hoja || FReadOnly || !TreeViewOnEdit || !TreeViewOnEdit(General::redm_Delete, p))
            return;
        Borra(seleccionado);
        Selecciona(Quita(hoja));
    }

protected:
    // Builds the nodes of a new binding: the first node shown selected, no
    // selection reported (each tree's constructor calls it).
    void Vincula()
    {
        Construye();
        SeleccionInicial(false);
    }

    Vista* FVista;
    const int FNiveles;
    const int FColumnas;
    std::vector<std::unique_ptr<Nodo>> FChilds;
    const Nodo* FSel[3] = {nullptr, nullptr, nullptr};
    TOnChangeSel FOnChangeSel;

    // ---- what each tree tells
    virtual QStringList Columnas(const Item& It) const = 0;
    virtual int AnchoW(int Columna) const = 0;
    virtual QString TextoNodo(const Nodo& N) const { return Datos_Perfil_Textos::Grupo(N.Info.Utilizacion, N.Info.Subutilizacion); }
    virtual int Imagen(const Nodo& N) const = 0;
    virtual QColor ColorTexto(const Nodo&, int, bool Seleccionado) const
    {
        return Seleccionado ? QColor(Qt::white) : QColor(Qt::black);
    }
    // Three-way comparison of two items at a level: the group by use and
    // sub-use, the case, the item by its whole key.
    virtual int ComparaNivel(int Nivel, const Item& A, const Item& B) const = 0;
    // The parameters of a new item before any selection is taken into account.
    virtual Item Defectos() const = 0;
    // What the intermediate node (the case) gives a new item.
    virtual void DeNodoIntermedio(Item&, const Nodo&) const {}
    // The callback's answer made ready to store (fields the kind does not keep).
    virtual void Prepara(Item&) const {}
    // True when an edit keeps the item in place (only fields outside the key changed).
    virtual bool MismaClaveDeEdicion(const Item& A, const Item& B) const = 0;
    // Adds the item to the view; its index there, -1 when refused.
    virtual int Anade(Item& It, bool DesdeEdicion) = 0;
    virtual bool ReemplazaEnSitio(int NumItem, const Item& It) = 0;
    virtual bool Borra(const Item& It) = 0;
    virtual int IndiceEnVista(const Item& It) const = 0;

    // Fills the parameters and runs the add command; Ajusta changes them last.
    void Anadir(const std::function<void(Item&)>& Ajusta)
    {
        if (FReadOnly || !TreeViewOnEdit)
            return;
        Item p = Defectos();
        p.Perfil = FVista->Perfil();
        if (!HojaSeleccionada(p)) {
            if (FSel[0]) {
                p.Utilizacion = FSel[0]->Info.Utilizacion;
                p.Subutilizacion = FSel[0]->Info.Subutilizacion;
                if (FNiveles == 3 && FSel[1])
                    DeNodoIntermedio(p, *FSel[1]);
            } else {
                PrimeraUtilizacionDelPerfil(p.Utilizacion, p.Subutilizacion);
            }
        }
        if (Ajusta)
            Ajusta(p);
        if (!TreeViewOnEdit(General::redm_Add, p))
            return;
        Prepara(p);
        if (const Nodo* n = AnadeConNodos(p, false))
            Selecciona(n);
    }

    // The selected item's node with its parameters; nil when no item is selected.
    Nodo* HojaSeleccionada(Item& Params) const
    {
        const Nodo* h = FNiveles > 0 ? FSel[FNiveles - 1] : nullptr;
        if (!h)
            return nullptr;
        const int num = IndiceEnVista(h->Info);
        if (num < 0)
            return nullptr;
        Params = *FVista->Items(num);
        return const_cast<Nodo*>(h);
    }

    // Adds the item to the view and gives it its nodes in their sorted places.
    const Nodo* AnadeConNodos(Item& It, bool DesdeEdicion)
    {
        const int num = Anade(It, DesdeEdicion);
        if (num < 0)
            return nullptr;
        const Item& guardado = *FVista->Items(num);
        Nodo* padre = nullptr;
        for (int nivel = 0; nivel < FNiveles; ++nivel) {
            auto& lista = padre ? padre->Childs : FChilds;
            size_t pos = 0;
            while (pos < lista.size() && ComparaNivel(nivel, lista[pos]->Info, guardado) < 0)
                ++pos;
            if (pos < lista.size() && ComparaNivel(nivel, lista[pos]->Info, guardado) == 0) {
                if (nivel == FNiveles - 1) {
                    lista[pos]->Info = guardado;
                    const QModelIndex i = IndexOf(lista[pos].get());
                    emit dataChanged(i, i.siblingAtColumn(FColumnas - 1));
                }
            } else {
                beginInsertRows(IndexOf(padre), int(pos), int(pos));
                auto n = std::make_unique<Nodo>();
                n->Parent = padre;
                n->Nivel = nivel;
                n->Info = guardado;
                lista.insert(lista.begin() + std::ptrdiff_t(pos), std::move(n));
                endInsertRows();
            }
            padre = lista[pos].get();
        }
        return padre;
    }

    // Removes an item's node, and the case and group it leaves empty; returns
    // the node the tree selects next.
    const Nodo* Quita(Nodo* Hoja)
    {
        Nodo* n = Hoja;
        while (n->Parent && n->Parent->Childs.size() == 1)
            n = n->Parent;
        Nodo* padre = n->Parent;
        auto& lista = padre ? padre->Childs : FChilds;
        const int fila = FilaDe(n);
        for (int i = 0; i < 3; ++i)
            FSel[i] = nullptr;
        beginRemoveRows(IndexOf(padre), fila, fila);
        lista.erase(lista.begin() + fila);
        endRemoveRows();
        if (!lista.empty())
            return lista[size_t(std::min(fila, int(lista.size()) - 1))].get();
        return padre;
    }

    void Selecciona(const Nodo* N)
    {
        const QModelIndex i = IndexOf(N);
        SetSeleccion(i);
        emit SeleccionPedida(i);
    }

    static Nodo* NodoDe(const QModelIndex& I) { return static_cast<Nodo*>(I.internalPointer()); }
    int FilaDe(const Nodo* N) const
    {
        const auto& lista = N->Parent ? N->Parent->Childs : FChilds;
        for (size_t i = 0; i < lista.size(); ++i)
            if (lista[i].get() == N)
                return int(i);
        return -1;
    }

private:
    void Construye()
    {
        beginResetModel();
        FSel[0] = FSel[1] = FSel[2] = nullptr;
        FSelectedItem = -1;
        FChilds.clear();
        const int n = FVista ? FVista->ItemsCount() : 0;
        Nodo* ultimos[3] = {nullptr, nullptr, nullptr};
        for (int i = 0; i < n; ++i) {
            const Item& it = *FVista->Items(i);
            bool nuevo = false;
            for (int nivel = 0; nivel < FNiveles; ++nivel) {
                nuevo = nuevo || nivel == FNiveles - 1 || !ultimos[nivel] ||
                        ComparaNivel(nivel, ultimos[nivel]->Info, it) != 0;
                if (!nuevo)
                    continue;
                auto nodo = std::make_unique<Nodo>();
                nodo->Parent = nivel ? ultimos[nivel - 1] : nullptr;
                nodo->Nivel = nivel;
                nodo->Info = it;
                ultimos[nivel] = nodo.get();
                (nivel ? ultimos[nivel - 1]->Childs : FChilds).push_back(std::move(nodo));
            }
        }
        endResetModel();
    }
    // The first node is shown selected; a rebuild reports it, a new binding
    // reports no selection.
    void SeleccionInicial(bool Informa)
    {
        const QModelIndex primero = index(0, 0);
        if (Informa)
            SetSeleccion(primero);
        else
            SetSeleccion(QModelIndex());
        emit SeleccionPedida(primero);
    }
};

} // namespace talvex
