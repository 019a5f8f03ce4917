// The length unit of a scene, as the number of centimetres in one unit.
#pragma once

class FbxScene;

class FbxSystemUnit {
  public:
    // What a scene conversion also scales besides the node transforms.
    struct ConversionOptions {
        bool mConvertRrsNodes = true; // nodes that do not inherit their parent's scaling
        bool mConvertClusters = true; // skin cluster matrices
    };
    static const ConversionOptions DefaultConversionOptions;

    constexpr explicit FbxSystemUnit(double scale_factor = 1.0) : mScaleFactor(scale_factor) {}

    double GetScaleFactor() const { return mScaleFactor; }
    // The factor that turns lengths in this unit into lengths in `target`; 1 when either
    // scale factor is not a positive finite number.
    double GetConversionFactorTo(const FbxSystemUnit& target) const;

    bool operator==(const FbxSystemUnit& o) const { return mScaleFactor == o.mScaleFactor; }
    bool operator!=(const FbxSystemUnit& o) const { return !(*this == o); }

    // Scales the scene into this unit and records it in the scene's global settings.
    // Defined by the scene object layer.
    void ConvertScene(FbxScene* scene, const ConversionOptions& options = DefaultConversionOptions) const;

    static const FbxSystemUnit mm;
    static const FbxSystemUnit cm;
    static const FbxSystemUnit dm;
    static const FbxSystemUnit m;
    static const FbxSystemUnit km;
    static const FbxSystemUnit Inch;
    static const FbxSystemUnit Foot;
    static const FbxSystemUnit Yard;
    static const FbxSystemUnit Mile;

  private:
    double mScaleFactor;
};
